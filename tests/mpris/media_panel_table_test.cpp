// What the desktop's media panel reads from the real program in each situation,
// over a private session bus: Metadata, every Can property, PlaybackStatus, and
// that every change of them reached a listener on the bus as PropertiesChanged
// (what a panel, or dbus-monitor, sees). The current track is the file the
// player holds, also after its line left the list; the Can properties say what
// each command would do.
#include "MprisClient.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/SessionBusSuite.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "playback/MediaPlayerWidget.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using test::kPlayerInterface;
using test::kTrackListInterface;
constexpr int kTimeoutMs = 30000;

class MediaPanel;

struct PanelRow {
    const char* situation;
    std::function<void(MediaPanel&)> arrange;
    const char* status;
    const char* title;  // xesam:title of Metadata; empty: no metadata at all
    bool inTracks;      // the current track's id is one of Tracks
    bool canGoNext;
    bool canGoPrevious;
    bool canPlay;
    bool canPause;
    bool canSeek;
};

class MediaPanel : public test::SessionBusSuite, public testing::WithParamInterface<PanelRow> {
public:
    void SetUp() override
    {
        if (!busStarted())
            GTEST_SKIP() << "dbus-daemon could not be started";
        ASSERT_TRUE(media.isValid());
        for (const QString& name : {u"a.wav"_s, u"b.wav"_s, u"c.wav"_s}) {
            ASSERT_TRUE(test::writeWav(media.filePath(name), 20.0));
            program->playlist().ListAdd(media.filePath(name));
        }
        program->form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->form(), kTimeoutMs));
        program->startMediaControls();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !program->mediaControls().serviceName().isEmpty(); }, kTimeoutMs));
    }

    QString status() { return client.get(kPlayerInterface, u"PlaybackStatus"_s).toString(); }
    QList<QDBusObjectPath> tracks()
    {
        return client.get(kTrackListInterface, u"Tracks"_s).value<QList<QDBusObjectPath>>();
    }
    // The line (from 0) played as the panel's GoTo plays it.
    void goTo(int line)
    {
        const QList<QDBusObjectPath> ids = tracks();
        ASSERT_GT(ids.size(), line);
        client.call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(ids[line])});
        ASSERT_TRUE(QTest::qWaitFor([&] { return status() == u"Playing"_s; }, kTimeoutMs));
        ASSERT_EQ(program->store().lngNowIndex, line + 1);
    }
    void call(const QString& method)
    {
        const QDBusMessage reply = client.call(kPlayerInterface, method);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    void callAndWaitFor(const QString& method, const QString& wanted)
    {
        call(method);
        ASSERT_TRUE(QTest::qWaitFor([&] { return status() == wanted; }, kTimeoutMs)) << method.toStdString();
    }
    void removeLine(int line)
    {
        program->model().flush();
        program->model().selectionModel()->setCurrentIndex(program->model().index(line),
                                                           QItemSelectionModel::ClearAndSelect);
        program->playlist().ListRemove();
    }
    QString playerctl(const QStringList& arguments, int* exitCode)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, s_bus->address());
        process.setProcessEnvironment(environment);
        process.start(u"playerctl"_s, QStringList{u"--player=kinoru"_s} + arguments);
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kTimeoutMs));
        *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardError());
    }

    QTemporaryDir media;
    std::unique_ptr<Composition> program = std::make_unique<Composition>();
    test::MprisClient client{s_bus->connect(u"client"_s), u"org.mpris.MediaPlayer2.kinoru"_s};
};

TEST_P(MediaPanel, ShowsWhatThePlayerHolds)
{
    const PanelRow& row = GetParam();
    QVariantMap seen = client.getAll(kPlayerInterface);
    const QList<QDBusObjectPath> tracksBefore = tracks();
    ASSERT_TRUE(client.listen());
    ASSERT_NO_FATAL_FAILURE(row.arrange(*this));

    // Settled: the state asked for, and seeking offered once the file is open.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QVariantMap now = client.getAll(kPlayerInterface);
        return now.value(u"PlaybackStatus"_s) == QString::fromUtf8(row.status)
               && now.value(u"CanSeek"_s) == row.canSeek;
    }, kTimeoutMs)) << row.situation << ": " << status().toStdString();
    QTest::qWait(300);  // the signals of the last change travel
    const QVariantMap now = client.getAll(kPlayerInterface);
    const QVariantMap metadata = now.value(u"Metadata"_s).toMap();
    EXPECT_EQ(metadata.value(u"xesam:title"_s).toString(), QString::fromUtf8(row.title));
    EXPECT_EQ(metadata.isEmpty(), QString::fromUtf8(row.title).isEmpty());
    const QDBusObjectPath current = metadata.value(u"mpris:trackid"_s).value<QDBusObjectPath>();
    EXPECT_EQ(tracks().contains(current), row.inTracks);
    EXPECT_EQ(now.value(u"CanGoNext"_s), row.canGoNext);
    EXPECT_EQ(now.value(u"CanGoPrevious"_s), row.canGoPrevious);
    EXPECT_EQ(now.value(u"CanPlay"_s), row.canPlay);
    EXPECT_EQ(now.value(u"CanPause"_s), row.canPause);
    EXPECT_EQ(now.value(u"CanControl"_s), true);

    // Every change reached the bus: the values as the signals told them are the values now.
    bool tracksInvalidated = false;
    for (const QDBusMessage& message : client.signals_) {
        if (message.member() != u"PropertiesChanged"_s)
            continue;
        const QVariantList args = message.arguments();
        if (args.value(0).toString() == QLatin1String(kTrackListInterface)) {
            tracksInvalidated = tracksInvalidated || args.value(2).toStringList().contains(u"Tracks"_s);
            continue;
        }
        const QVariantMap changed = test::plainValue(args.value(1)).toMap();
        for (auto it = changed.begin(); it != changed.end(); ++it)
            seen.insert(it.key(), it.value());
    }
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (it.key() != u"Position"_s)
            EXPECT_EQ(seen.value(it.key()), it.value()) << row.situation << ": " << it.key().toStdString();
    }
    if (tracks() != tracksBefore)
        EXPECT_TRUE(tracksInvalidated) << row.situation;
    // Nothing the panel asked for opened a box.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EverySituation, MediaPanel,
    testing::Values(
        PanelRow{"nothing loaded", [](MediaPanel&) {}, "Stopped", "", false, true, false, false, false, false},
        PanelRow{"playing", [](MediaPanel& p) { p.goTo(1); }, "Playing", "b.wav", true, true, true, true, true, true},
        PanelRow{"paused", [](MediaPanel& p) { p.goTo(1); p.callAndWaitFor(u"Pause"_s, u"Paused"_s); },
                 "Paused", "b.wav", true, true, true, true, true, true},
        PanelRow{"stopped", [](MediaPanel& p) { p.goTo(1); p.callAndWaitFor(u"Stop"_s, u"Stopped"_s); },
                 "Stopped", "b.wav", true, true, true, true, false, true},
        // 閉じる lets the file go: nothing to play, pause or seek; next and previous still give a file.
        PanelRow{"closed",
                 [](MediaPanel& p) {
                     p.goTo(1);
                     p.program->dispatcher().Toolbar2_ButtonClick(u"閉じる"_s);
                 },
                 "Stopped", "", false, true, true, false, false, false},
        // The file plays on and the panel still names it; its id has left Tracks.
        PanelRow{"after the playing line is removed", [](MediaPanel& p) { p.goTo(1); p.removeLine(1); },
                 "Playing", "b.wav", false, true, true, true, true, true},
        // b moved up to slot 1; next counts from slot 2 (empty now, so slot 1), previous
        // from slot 2 to slot 1: both give b again, which changes nothing.
        PanelRow{"after a line above it is removed", [](MediaPanel& p) { p.goTo(1); p.removeLine(0); },
                 "Playing", "b.wav", true, false, false, true, true, true},
        PanelRow{"after a clear", [](MediaPanel& p) { p.goTo(1); p.program->playlist().ListClear(); },
                 "Playing", "b.wav", false, false, false, true, true, true},
        PanelRow{"with one entry",
                 [](MediaPanel& p) {
                     p.program->playlist().ListClear();
                     p.program->playlist().ListAdd(p.media.filePath(u"a.wav"_s));
                     QTest::qWait(50);
                     p.goTo(0);
                 },
                 "Playing", "a.wav", true, false, false, true, true, true},
        // Next and previous keep a pause or a stop.
        PanelRow{"next while paused",
                 [](MediaPanel& p) {
                     p.goTo(0);
                     p.callAndWaitFor(u"Pause"_s, u"Paused"_s);
                     p.call(u"Next"_s);
                     ASSERT_TRUE(QTest::qWaitFor([&] { return p.program->store().lngNowIndex == 2; }, kTimeoutMs));
                 },
                 "Paused", "b.wav", true, true, true, true, true, true},
        PanelRow{"previous while stopped",
                 [](MediaPanel& p) {
                     p.goTo(1);
                     p.callAndWaitFor(u"Stop"_s, u"Stopped"_s);
                     p.call(u"Previous"_s);
                     ASSERT_TRUE(QTest::qWaitFor([&] { return p.program->store().lngNowIndex == 1; }, kTimeoutMs));
                 },
                 "Stopped", "a.wav", true, true, true, true, false, true},
        // Next onto a file that is gone: answered at once (playerctl waited 25 s for a
        // box before), the refusal shows where the picture would, and the player holds nothing.
        PanelRow{"with a failing next file",
                 [](MediaPanel& p) {
                     p.goTo(0);
                     ASSERT_TRUE(QFile::remove(p.media.filePath(u"b.wav"_s)));
                     if (QStandardPaths::findExecutable(u"playerctl"_s).isEmpty()) {
                         p.call(u"Next"_s);
                     } else {
                         int exitCode = -1;
                         const QString errors = p.playerctl({u"next"_s}, &exitCode);
                         EXPECT_EQ(exitCode, 0) << errors.toStdString();
                     }
                     ASSERT_TRUE(QTest::qWaitFor([&] { return p.program->store().lngNowIndex == 2; }, kTimeoutMs));
                     EXPECT_FALSE(p.program->form().MediaPlayer1().messageText().isEmpty());
                 },
                 "Stopped", "", false, true, true, false, false, false}),
    [](const testing::TestParamInfo<PanelRow>& info) {
        std::string name;
        for (const char* c = info.param.situation; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
} // namespace kinoru
