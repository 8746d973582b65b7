// The real client: playerctl, on a private session bus, drives the service and
// reads it back, against a backend of the test's own.
#include "FakeMprisBackend.h"
#include "fixtures/PrivateSessionBus.h"
#include "fixtures/QtGTestPrinters.h"
#include "mpris/MprisService.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
constexpr int kTimeoutMs = 10000;

// Three entries are in the list and none is current when a test body starts. The service refers to
// the backend, so backend is declared first and destroyed after it.
class PlayerctlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"playerctl"_s).isEmpty())
            GTEST_SKIP() << "playerctl is not installed";
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon could not be started";
        service.registerOn(bus.connect(u"player"_s));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.serviceName().isEmpty(); }, kTimeoutMs));
        backend.add(u"first.mpg"_s);
        backend.add(u"second.mp3"_s);
        backend.add(u"third.avi"_s);
    }
    // playerctl's output, trimmed; the player answers while it runs.
    QString playerctl(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // playerctl finds its bus through this variable. It is set for the child alone, so this
        // process's own environment stays as it was.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        process.setProcessEnvironment(environment);
        process.start(u"playerctl"_s, QStringList{u"--player=kinoru"_s} + arguments);
        // waitForFinished would block this thread without running its event loop, and playerctl
        // would wait for an answer that the service could not give. A started process is in state
        // Starting at once, so the condition is not met too early.
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kTimeoutMs))
            << arguments.join(u' ').toStdString();
        const QString error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        EXPECT_EQ(process.exitCode(), 0) << arguments.join(u' ').toStdString() << ": " << error.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    test::PrivateSessionBus bus;
    test::FakeMprisBackend backend;
    MprisService service{backend};
};

TEST_F(PlayerctlTest, ListsThePlayerAndReadsItsStatusAndMetadata)
{
    EXPECT_EQ(playerctl({u"--list-all"_s}), u"kinoru"_s);
    EXPECT_EQ(playerctl({u"status"_s}), u"Stopped"_s);
    playerctl({u"play"_s});
    EXPECT_EQ(playerctl({u"status"_s}), u"Playing"_s);
    // The length comes in microseconds: 60000000 is one minute.
    EXPECT_EQ(playerctl({u"metadata"_s, u"--format"_s, u"{{xesam:title}}|{{xesam:url}}|{{mpris:length}}"_s}),
              u"first.mpg|file:///media/first.mpg|60000000"_s);
    EXPECT_EQ(playerctl({u"metadata"_s, u"mpris:trackid"_s}), u"'/org/kinoru/Kinoru/Track/1'"_s);  // printed as a GVariant
}

TEST_F(PlayerctlTest, CommandsStepPlayPauseStopAndSeek)
{
    // play takes the first entry, next the second; previous goes back to the first and then round
    // to the third.
    playerctl({u"play"_s});
    playerctl({u"next"_s});
    EXPECT_EQ(playerctl({u"metadata"_s, u"xesam:title"_s}), u"second.mp3"_s);
    playerctl({u"previous"_s});
    playerctl({u"previous"_s});  // wraps around to the last
    EXPECT_EQ(playerctl({u"metadata"_s, u"xesam:title"_s}), u"third.avi"_s);

    playerctl({u"play-pause"_s});
    EXPECT_EQ(playerctl({u"status"_s}), u"Paused"_s);
    playerctl({u"play-pause"_s});
    EXPECT_EQ(playerctl({u"status"_s}), u"Playing"_s);
    playerctl({u"pause"_s});
    EXPECT_EQ(playerctl({u"status"_s}), u"Paused"_s);

    // playerctl works in seconds and the backend in microseconds: 12 becomes 12000000, and 3+ adds
    // three seconds to give 15000000. Both work while paused.
    playerctl({u"position"_s, u"12"_s});
    EXPECT_EQ(playerctl({u"position"_s}), u"12.000000"_s);
    playerctl({u"position"_s, u"3+"_s});
    EXPECT_EQ(playerctl({u"position"_s}), u"15.000000"_s);

    playerctl({u"stop"_s});
    EXPECT_EQ(playerctl({u"status"_s}), u"Stopped"_s);
    // The status, metadata and position reads leave no trace here, and play-pause reaches the
    // backend as playPause, not resolved into play or pause.
    EXPECT_EQ(backend.calls,
              (QStringList{u"play"_s, u"next"_s, u"previous"_s, u"previous"_s, u"playPause"_s, u"playPause"_s,
                           u"pause"_s, u"setPosition(12000000)"_s, u"setPosition(15000000)"_s, u"stop"_s}));
}

TEST_F(PlayerctlTest, VolumeIsReadAndWritten)
{
    EXPECT_EQ(playerctl({u"volume"_s}), u"1.000000"_s);
    playerctl({u"volume"_s, u"0.4"_s});
    // Checked in the backend and then through playerctl, so a write that the service merely echoed
    // would fail.
    EXPECT_DOUBLE_EQ(backend.shownVolume, 0.4);
    EXPECT_EQ(playerctl({u"volume"_s}), u"0.400000"_s);
}

} // namespace
} // namespace kinoru
