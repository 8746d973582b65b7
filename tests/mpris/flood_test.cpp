// A burst of calls from the bus against a list of 10,000 lines, GoTo a line
// whose file is gone among them. 3,000 such calls once opened 288 nested message
// boxes in 19 s, then the main thread's stack overflowed and the list was lost.
// Now every call is answered, no box opens, the list stays whole, and the
// window's event loop never stands still for half a second.
#include "MprisClient.h"
#include "fixtures/SessionBusSuite.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"

#include <QApplication>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using test::kPlayerInterface;
using test::kTrackListInterface;
constexpr int kTimeoutMs = 120000;
constexpr int kLines = 10000;
constexpr int kCalls = 3000;

class Flood : public test::SessionBusSuite {};

TEST_F(Flood, ManyCallsLeaveTheProgramUpTheListWholeAndTheWindowAnswering)
{
    if (!busStarted())
        GTEST_SKIP() << "dbus-daemon could not be started";
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    ASSERT_TRUE(test::writeWav(media.filePath(u"a.wav"_s), 5.0));
    auto program = std::make_unique<Composition>();
    program->playlist().ListAdd(media.filePath(u"a.wav"_s));
    for (int i = 1; i < kLines; ++i)
        program->playlist().ListAdd(media.filePath(u"gone%1.wav"_s.arg(i)));
    program->form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->form(), 30000));
    program->startMediaControls();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->mediaControls().serviceName().isEmpty(); }, 30000));

    QDBusConnection bus = s_bus->connect(u"flood"_s);
    test::MprisClient client(bus, program->mediaControls().serviceName());
    const QList<QDBusObjectPath> ids = client.get(kTrackListInterface, u"Tracks"_s).value<QList<QDBusObjectPath>>();
    ASSERT_EQ(ids.size(), kLines);
    const QDBusObjectPath failing = ids[5000];
    // A file has played: the engine is made (its start is the first file's, not the calls').
    client.call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(ids[0])});
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.get(kPlayerInterface, u"PlaybackStatus"_s) == u"Playing"_s; }, 30000));

    const auto message = [&](const char* interface, const QString& method, const QVariantList& arguments) {
        QDBusMessage m = QDBusMessage::createMethodCall(program->mediaControls().serviceName(),
                                                        QString::fromLatin1(kMprisObjectPath),
                                                        QString::fromLatin1(interface), method);
        m.setArguments(arguments);
        return m;
    };
    const QString properties = u"org.freedesktop.DBus.Properties"_s;
    int answered = 0;
    int errors = 0;
    QObject receiver;

    // The window's event loop, sampled while the calls arrive.
    qint64 longestGapMs = 0;
    bool boxSeen = false;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
        boxSeen = boxSeen || QApplication::activeModalWidget() != nullptr;
    });

    for (int i = 0; i < kCalls; ++i) {
        QDBusMessage m;
        // Tracks at 10,000 lines costs what its answer holds (bench/mpris_tracks_bench):
        // a panel reads it after an edit, not in a burst, so one call in three hundred.
        switch (i % 300 == 299 ? 1 : i % 6 == 1 ? 0 : i % 6) {
        case 0: m = message(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(failing)}); break;
        case 1:
            m = QDBusMessage::createMethodCall(program->mediaControls().serviceName(),
                                               QString::fromLatin1(kMprisObjectPath), properties, u"Get"_s);
            m.setArguments({QString::fromLatin1(kTrackListInterface), u"Tracks"_s});
            break;
        case 2: m = message(kPlayerInterface, u"Next"_s, {}); break;
        case 3: m = message(kPlayerInterface, u"PlayPause"_s, {}); break;
        case 4: m = message(kPlayerInterface, u"Seek"_s, {std::numeric_limits<qlonglong>::max()}); break;
        case 5:
            m = message(kTrackListInterface, u"GetTracksMetadata"_s,
                        {QVariant::fromValue(QList<QDBusObjectPath>{ids[0], failing, ids[kLines - 1]})});
            break;
        }
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(m, 60000), &receiver);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &receiver, [&, watcher] {
            ++answered;
            errors += watcher->isError();
            watcher->deleteLater();
        });
    }
    // The calls are on their way; the program takes them from here on.
    sinceTick.restart();
    ticks.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == kCalls; }, kTimeoutMs)) << answered;
    // The commands queued behind the answers are carried out too.
    QTest::qWait(2000);
    ticks.stop();

    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(boxSeen);
    RecordProperty("longest_gap_ms", int(longestGapMs));
    EXPECT_LT(longestGapMs, 500);
    EXPECT_EQ(program->store().lngFileCount, kLines);
    EXPECT_EQ(program->model().rowCount(), kLines);
    EXPECT_EQ(client.get(kTrackListInterface, u"Tracks"_s).value<QList<QDBusObjectPath>>(), ids);
    EXPECT_TRUE(program->form().isVisible());
}

} // namespace
} // namespace kinoru
