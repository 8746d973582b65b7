// The media controls on the real program window: playerctl and a QtDBus client
// on a private session bus, made the program's session bus, drive the list and
// the player as the menus do.
#include "MprisClient.h"
#include "fixtures/SessionBusSuite.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "playback/MediaPlayerWidget.h"
#include "engine/MpvApi.h"
#include "engine/MpvNames.h"
#include "playback/PlayerControlsBar.h"

#include <QAbstractSlider>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using test::kPlayerInterface;
using test::kRootInterface;
using test::kTrackListInterface;
constexpr int kTimeoutMs = 30000;

class ProgramMediaControls : public test::SessionBusSuite {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"playerctl"_s).isEmpty())
            GTEST_SKIP() << "playerctl is not installed";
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
        ASSERT_EQ(program->mediaControls().serviceName(), u"org.mpris.MediaPlayer2.kinoru"_s);
    }
    // mustSucceed false: a poll, where playerctl may fail until the value is there.
    QString playerctl(const QStringList& arguments, bool mustSucceed = true)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, s_bus->address());
        process.setProcessEnvironment(environment);
        process.start(u"playerctl"_s, QStringList{u"--player=kinoru"_s} + arguments);
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kTimeoutMs));
        if (mustSucceed) {
            EXPECT_EQ(process.exitCode(), 0) << arguments.join(u' ').toStdString() << ": "
                                             << process.readAllStandardError().toStdString();
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    QString status() { return client.get(kPlayerInterface, u"PlaybackStatus"_s).toString(); }
    bool statusBecomes(const QString& wanted)
    {
        return QTest::qWaitFor([&] { return status() == wanted; }, kTimeoutMs);
    }
    // The commands run once their calls are answered: wait for what they do.
    bool nowIndexBecomes(qint32 slot)
    {
        return QTest::qWaitFor([&] { return program->store().lngNowIndex == slot; }, kTimeoutMs);
    }
    QList<QDBusObjectPath> tracks()
    {
        return client.get(kTrackListInterface, u"Tracks"_s).value<QList<QDBusObjectPath>>();
    }

    QTemporaryDir media;
    std::unique_ptr<Composition> program = std::make_unique<Composition>();
    test::MprisClient client{s_bus->connect(u"client"_s), u"org.mpris.MediaPlayer2.kinoru"_s};
};

TEST_F(ProgramMediaControls, PlayerctlStepsThroughTheListAsTheMenusDo)
{
    EXPECT_EQ(playerctl({u"status"_s}), u"Stopped"_s);

    // Play with nothing held: CanPlay is false, so playerctl does not even ask.
    playerctl({u"play"_s}, false);
    EXPECT_EQ(program->store().lngNowIndex, 0);

    // Next from stopped: the first entry is given and stays stopped, the caption
    // as 次のファイル leaves it; play plays it.
    program->form().setCaption(u"キャプション"_s);
    playerctl({u"next"_s});
    EXPECT_TRUE(nowIndexBecomes(1));
    QTest::qWait(300);
    EXPECT_EQ(status(), u"Stopped"_s);
    playerctl({u"play"_s});
    ASSERT_TRUE(statusBecomes(u"Playing"_s));
    EXPECT_EQ(program->form().windowTitle(), u"キャプション"_s);
    EXPECT_EQ(playerctl({u"metadata"_s, u"--format"_s, u"{{xesam:title}}|{{xesam:url}}"_s}),
              u"a.wav|"_s + QUrl::fromLocalFile(media.filePath(u"a.wav"_s)).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return playerctl({u"metadata"_s, u"mpris:length"_s}, false) == u"20000000"_s; },
                                kTimeoutMs));

    playerctl({u"next"_s});
    playerctl({u"next"_s});
    EXPECT_TRUE(nowIndexBecomes(3));
    EXPECT_EQ(playerctl({u"metadata"_s, u"xesam:title"_s}), u"c.wav"_s);
    playerctl({u"next"_s});  // after the last, the first
    EXPECT_TRUE(nowIndexBecomes(1));
    playerctl({u"previous"_s});  // before the first, the last
    EXPECT_TRUE(nowIndexBecomes(3));
    EXPECT_EQ(program->model().data(program->model().index(2), PlaylistModel::kCurrentRole), true);

    // Position: set, read back, and stop rewinds. Seeking is offered once the
    // file stepped to is open.
    ASSERT_TRUE(statusBecomes(u"Playing"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.get(kPlayerInterface, u"CanSeek"_s) == true; }, kTimeoutMs));
    playerctl({u"position"_s, u"8"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->form().MediaPlayer1().engine().position() >= 8.0; }, kTimeoutMs));
    EXPECT_GE(playerctl({u"position"_s}).toDouble(), 8.0);
    playerctl({u"stop"_s});
    ASSERT_TRUE(statusBecomes(u"Stopped"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->form().MediaPlayer1().engine().position() < 1.0; }, kTimeoutMs));
    playerctl({u"play"_s});
    ASSERT_TRUE(statusBecomes(u"Playing"_s));
    EXPECT_EQ(program->store().lngNowIndex, 3);

    // Volume: the engine's, which the controls' volume shows; 0 while muted.
    auto* slider = program->form().MediaPlayer1().controlsBar()->findChild<QAbstractSlider*>(u"volume"_s);
    ASSERT_TRUE(slider);
    playerctl({u"volume"_s, u"0.3"_s});
    EXPECT_EQ(slider->value(), 30);
    EXPECT_EQ(program->form().MediaPlayer1().engine().volume(), 30);
    program->form().MediaPlayer1().controlsBar()->stepVolume(8);  // as the wheel moves it
    EXPECT_EQ(playerctl({u"volume"_s}), u"0.700000"_s);
    emit program->form().MediaPlayer1().controlsBar()->muteToggled(true);
    EXPECT_EQ(playerctl({u"volume"_s}), u"0.000000"_s);
    playerctl({u"volume"_s, u"0.5"_s});  // written while muted: heard again at that volume
    EXPECT_FALSE(program->form().MediaPlayer1().engine().muted());
    EXPECT_EQ(slider->value(), 50);

    // Rate: the player's speed, either way, within the speeds it offers.
    EXPECT_EQ(client.get(kPlayerInterface, u"MinimumRate"_s), 0.5);
    EXPECT_EQ(client.get(kPlayerInterface, u"MaximumRate"_s), 2.0);
    ASSERT_TRUE(client.listen());
    program->form().MediaPlayer1().chooseSpeed(1.5);  // as the picture menu chooses it
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.get(kPlayerInterface, u"Rate"_s) == 1.5; }, kTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QDBusMessage& message : client.signals_)
            if (message.member() == u"PropertiesChanged"_s
                && test::plainValue(message.arguments().value(1)).toMap().contains(u"Rate"_s))
                return true;
        return false;
    }, kTimeoutMs));
    client.set(kPlayerInterface, u"Rate"_s, 0.75);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->form().MediaPlayer1().engine().speed() == 0.75; }, kTimeoutMs));
    client.set(kPlayerInterface, u"Rate"_s, 4.0);  // beyond MaximumRate: nothing changes
    QTest::qWait(200);
    EXPECT_EQ(program->form().MediaPlayer1().engine().speed(), 0.75);
}

TEST_F(ProgramMediaControls, GoToIsADoubleClickAndIdsFollowTheirEntries)
{
    const QList<QDBusObjectPath> before = tracks();
    ASSERT_EQ(before.size(), 3);

    // GoTo the second line: played as a double-click plays it, caption included.
    program->form().setCaption(u"キャプション"_s);
    client.call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(before[1])});
    EXPECT_TRUE(nowIndexBecomes(2));
    EXPECT_EQ(program->form().windowTitle(), kDoubleClickCaption);
    ASSERT_TRUE(statusBecomes(u"Playing"_s));
    EXPECT_EQ(client.get(kPlayerInterface, u"Metadata"_s).toMap().value(u"mpris:trackid"_s).value<QDBusObjectPath>(),
              before[1]);

    // The first line removed: the others keep their ids; one TrackRemoved is sent.
    ASSERT_TRUE(client.listen());
    program->model().flush();
    program->model().selectionModel()->setCurrentIndex(program->model().index(0), QItemSelectionModel::ClearAndSelect);
    program->playlist().ListRemove();
    // The file playing sends its own changes meanwhile: the list's signals are looked for among them.
    const auto firstOf = [&](const QString& member) -> std::optional<QDBusMessage> {
        for (const QDBusMessage& message : client.signals_)
            if (message.member() == member)
                return message;
        return std::nullopt;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstOf(u"TrackRemoved"_s).has_value(); }, kTimeoutMs));
    EXPECT_EQ(firstOf(u"TrackRemoved"_s)->arguments().value(0).value<QDBusObjectPath>(), before[0]);
    EXPECT_EQ(tracks(), (QList<QDBusObjectPath>{before[1], before[2]}));

    // An added file gets a new id at the end.
    client.signals_.clear();
    ASSERT_TRUE(test::writeWav(media.filePath(u"d.wav"_s), 2.0));
    program->playlist().ListAdd(media.filePath(u"d.wav"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstOf(u"TrackAdded"_s).has_value(); }, kTimeoutMs));
    EXPECT_EQ(firstOf(u"TrackAdded"_s)->arguments().value(1).value<QDBusObjectPath>(), before[2]);
    const QList<QDBusObjectPath> after = tracks();
    ASSERT_EQ(after.size(), 3);
    EXPECT_FALSE(before.contains(after[2]));

    // GoTo an id that has left the list does nothing.
    client.call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(before[0])});
    QTest::qWait(200);
    EXPECT_EQ(program->store().lngNowIndex, 2);

    // Cleared: one replacement with no tracks.
    client.signals_.clear();
    program->playlist().ListClear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstOf(u"TrackListReplaced"_s).has_value(); }, kTimeoutMs));
    EXPECT_TRUE(tracks().isEmpty());
    EXPECT_EQ(client.get(kPlayerInterface, u"CanGoNext"_s), false);
}

TEST_F(ProgramMediaControls, StateChangesAndSeeksAreSignalled)
{
    ASSERT_TRUE(client.listen());
    playerctl({u"play"_s}, false);  // nothing held: nothing to play
    const auto sent = [&](const QString& member, const QString& key) {
        for (const QDBusMessage& message : client.signals_)
            if (message.member() == member
                && (key.isEmpty() || test::plainValue(message.arguments().value(1)).toMap().contains(key)))
                return true;
        return false;
    };
    client.call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(tracks()[0])});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent(u"PropertiesChanged"_s, u"PlaybackStatus"_s); }, kTimeoutMs));
    EXPECT_TRUE(sent(u"PropertiesChanged"_s, u"Metadata"_s));
    // Seeking is offered once libmpv has found the file seekable, a moment after it plays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.get(kPlayerInterface, u"CanSeek"_s) == true; }, kTimeoutMs));
    client.signals_.clear();
    playerctl({u"position"_s, u"6"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent(u"Seeked"_s, {}); }, kTimeoutMs));
    // A seek on the position bar is told too, and so is a short one by the arrow keys.
    client.signals_.clear();
    emit program->form().MediaPlayer1().controlsBar()->seekRequested(15.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent(u"Seeked"_s, {}); }, kTimeoutMs));
    EXPECT_GE(client.signals_.last().arguments().value(0).toLongLong(), 14'000'000);
    client.signals_.clear();
    program->form().MediaPlayer1().seekBy(-1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent(u"Seeked"_s, {}); }, kTimeoutMs));
    EXPECT_LT(client.signals_.last().arguments().value(0).toLongLong(), 15'000'000);
    client.signals_.clear();
    playerctl({u"stop"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent(u"PropertiesChanged"_s, u"PlaybackStatus"_s); }, kTimeoutMs));
    EXPECT_EQ(status(), u"Stopped"_s);
}

// The player's own pause: Pause, PlayPause and the status follow it, and the
// position stands still while paused.
TEST_F(ProgramMediaControls, PauseAndPlayPauseUseThePlayersPause)
{
    MediaPlayerWidget& player = program->form().MediaPlayer1();
    EXPECT_EQ(client.get(kPlayerInterface, u"CanPause"_s), false);
    playerctl({u"pause"_s}, false);  // nothing plays: CanPause is false
    EXPECT_EQ(playerctl({u"status"_s}), u"Stopped"_s);
    client.call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(tracks()[0])});
    ASSERT_TRUE(statusBecomes(u"Playing"_s));
    EXPECT_EQ(client.get(kPlayerInterface, u"CanPause"_s), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().position() > 0.3; }, kTimeoutMs));
    playerctl({u"pause"_s});
    ASSERT_TRUE(statusBecomes(u"Paused"_s));
    EXPECT_EQ(player.engine().state(), PlaybackEngine::PlaybackState::Paused);
    // The frame under way when the pause came is shown first (on a busy
    // machine later than 200 ms): the reported position settles, then holds.
    qlonglong reported = client.get(kPlayerInterface, u"Position"_s).toLongLong();
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(200);
        const qlonglong now = client.get(kPlayerInterface, u"Position"_s).toLongLong();
        if (now == reported)
            break;
        reported = now;
    }
    const double heldAt = player.engine().position();
    QTest::qWait(600);
    EXPECT_NEAR(player.engine().position(), heldAt, 0.05);
    EXPECT_NEAR(client.get(kPlayerInterface, u"Position"_s).toLongLong(), reported, 50'000);
    EXPECT_EQ(client.get(kPlayerInterface, u"CanPause"_s), true);  // of the file, not of the moment
    playerctl({u"pause"_s});  // already paused: nothing changes
    EXPECT_EQ(playerctl({u"status"_s}), u"Paused"_s);
    playerctl({u"play-pause"_s});
    ASSERT_TRUE(statusBecomes(u"Playing"_s));
    EXPECT_GE(player.engine().position(), heldAt - 0.05);  // on from the pause, not from the start
    playerctl({u"play-pause"_s});
    ASSERT_TRUE(statusBecomes(u"Paused"_s));
    playerctl({u"play"_s});  // 再生 goes on from a pause too
    ASSERT_TRUE(statusBecomes(u"Playing"_s));
    EXPECT_GE(player.engine().position(), heldAt - 0.05);
    playerctl({u"pause"_s});
    ASSERT_TRUE(statusBecomes(u"Paused"_s));
    playerctl({u"stop"_s});
    ASSERT_TRUE(statusBecomes(u"Stopped"_s));
}

// GNOME showed "Unknown artist": the file's own tags are read (on a thread of
// their own) and told as they arrive, in Metadata and as TrackMetadataChanged;
// its cover is a file under the runtime folder while the track is current.
TEST_F(ProgramMediaControls, ArtistAlbumAndCoverComeFromTheFile)
{
    const QString tagged = media.filePath(u"tagged.flac"_s);
    if (!test::runFfmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=10"_s, u"-f"_s, u"lavfi"_s,
                          u"-i"_s, u"color=red:size=64x64:duration=1"_s, u"-map"_s, u"0"_s, u"-map"_s, u"1"_s,
                          u"-c:a"_s, u"flac"_s, u"-c:v"_s, u"png"_s, u"-frames:v"_s, u"1"_s, u"-disposition:v"_s,
                          u"attached_pic"_s, u"-metadata"_s, u"artist=演奏者"_s, u"-metadata"_s, u"album=アルバム"_s,
                          tagged}))
        GTEST_SKIP() << "ffmpeg could not make the file";
    program->playlist().ListAdd(tagged);
    ASSERT_TRUE(client.listen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tracks().size() == 4; }, kTimeoutMs));
    client.call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(tracks()[3])});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return client.get(kPlayerInterface, u"Metadata"_s).toMap().value(u"xesam:album"_s) == u"アルバム"_s;
    }, kTimeoutMs));
    const QVariantMap metadata = client.get(kPlayerInterface, u"Metadata"_s).toMap();
    EXPECT_EQ(metadata.value(u"xesam:artist"_s).toStringList(), QStringList{u"演奏者"_s});
    EXPECT_EQ(metadata.value(u"xesam:title"_s), u"tagged.flac"_s);
    EXPECT_EQ(playerctl({u"metadata"_s, u"--format"_s, u"{{artist}}|{{album}}"_s}), u"演奏者|アルバム"_s);
    const QString cover = QUrl(metadata.value(u"mpris:artUrl"_s).toString()).toLocalFile();
    ASSERT_FALSE(cover.isEmpty());
    EXPECT_TRUE(cover.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/'));
    EXPECT_FALSE(QImage(cover).isNull());
    const auto told = [&] {
        for (const QDBusMessage& message : client.signals_)
            if (message.member() == u"TrackMetadataChanged"_s
                && test::plainValue(message.arguments().value(1)).toMap().value(u"xesam:album"_s) == u"アルバム"_s)
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(told, kTimeoutMs));

    // Another track: the cover file goes. Again at exit.
    client.call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(tracks()[0])});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(cover); }, kTimeoutMs));
    client.call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(tracks()[3])});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !client.get(kPlayerInterface, u"Metadata"_s).toMap().value(u"mpris:artUrl"_s).toString().isEmpty();
    }, kTimeoutMs));
    const QString second = QUrl(client.get(kPlayerInterface, u"Metadata"_s).toMap().value(u"mpris:artUrl"_s).toString()).toLocalFile();
    ASSERT_TRUE(QFile::exists(second));
    program.reset();
    EXPECT_FALSE(QFile::exists(second));
}

TEST_F(ProgramMediaControls, QuitClosesTheWindowAsTheMenuDoes)
{
    client.call(kRootInterface, u"Raise"_s);
    EXPECT_TRUE(program->form().isVisible());
    client.call(kRootInterface, u"Quit"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program->form().isVisible(); }, kTimeoutMs));
}

} // namespace
} // namespace kinoru
