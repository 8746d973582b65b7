// Holding the screen saver off, against a screen saver of the test's own on a
// private session bus that records each call.
#include "fixtures/FakeScreenSaver.h"
#include "fixtures/PrivateSessionBus.h"
#include "platform/ScreenSaverInhibitor.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
// Drives ScreenSaverInhibitor against a fake screen saver over a private bus, where the two sides
// use separate named connections. Tests switch the playing state, let the event loop run until the
// expected call or reply has arrived, and then compare the fake's list of calls. Since the calls
// are asynchronous, a check made straight after setVideoPlaying would come too early.
constexpr int kTimeoutMs = 20000;
// The fake's record of one Inhibit call, with its two arguments joined by a bar. Whole call lists
// are compared, so a repeated request shows up as well.
const QString kInhibitCall = u"Inhibit(Kinoru|動画を再生中)"_s;

// The parameter is the object path the fake serves. The TEST_F tests on this fixture have no
// parameter, so they must not call GetParam.
class ScreenSaverTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon could not be started";
    }
    ScreenSaverInhibitor::BusProvider client()
    {
        // The lambda captures the fixture and uses its bus, so an inhibitor holding it must not
        // outlive the test.
        return [this] { return bus.connect(u"client"_s); };
    }
    test::PrivateSessionBus bus;
};

// The freedesktop path, and the short one that older desktops serve alone.
TEST_P(ScreenSaverTest, HeldWhileAVideoPlaysAndReleasedWithItsCookie)
{
    test::FakeScreenSaver saver(bus.connect(u"service"_s), QString::fromLatin1(GetParam()));
    // Without a registered service, the waits below would run to their full timeout before
    // failing.
    ASSERT_TRUE(saver.registered());
    ScreenSaverInhibitor inhibitor(client());

    inhibitor.setVideoPlaying(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor.inhibited(); }, kTimeoutMs));
    EXPECT_EQ(saver.calls, QStringList{kInhibitCall});

    inhibitor.setVideoPlaying(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.calls.size() == 2; }, kTimeoutMs));
    EXPECT_EQ(saver.calls.last(), u"UnInhibit(42)"_s);
    EXPECT_FALSE(inhibitor.inhibited());

    // A second video: a new hold.
    inhibitor.setVideoPlaying(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor.inhibited(); }, kTimeoutMs));
    EXPECT_EQ(saver.calls, (QStringList{kInhibitCall, u"UnInhibit(42)"_s, kInhibitCall}));
}

// This also covers the TEST_P written below it: the suites are expanded when the tests are set up,
// not in source order.
INSTANTIATE_TEST_SUITE_P(Paths, ScreenSaverTest, ::testing::Values("/org/freedesktop/ScreenSaver", "/ScreenSaver"));

TEST_P(ScreenSaverTest, AStopBeforeTheHoldIsGrantedReleasesItOnArrival)
{
    test::FakeScreenSaver saver(bus.connect(u"service"_s), QString::fromLatin1(GetParam()));
    ASSERT_TRUE(saver.registered());
    saver.holdReplies = true;
    ScreenSaverInhibitor inhibitor(client());

    inhibitor.setVideoPlaying(true);
    // The request must have reached the fake before the state changes, so that the changes fall
    // between the call and its reply.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.calls.size() == 1; }, kTimeoutMs));
    inhibitor.setVideoPlaying(false);
    inhibitor.setVideoPlaying(true);
    // Stop, play and stop again while the reply is held back: no second Inhibit goes out, and the
    // last state decides that the late hold is given up.
    inhibitor.setVideoPlaying(false);
    saver.sendHeldReplies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.calls.size() == 2; }, kTimeoutMs));
    EXPECT_EQ(saver.calls, (QStringList{kInhibitCall, u"UnInhibit(42)"_s}));
    EXPECT_FALSE(inhibitor.inhibited());
}

TEST_F(ScreenSaverTest, QuittingWhileHeldReleasesTheHold)
{
    test::FakeScreenSaver saver(bus.connect(u"service"_s), u"/org/freedesktop/ScreenSaver"_s);
    ASSERT_TRUE(saver.registered());
    {
        ScreenSaverInhibitor inhibitor(client());
        inhibitor.setVideoPlaying(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor.inhibited(); }, kTimeoutMs));
    }
    // The inhibitor's destructor has run at the end of the inner block. The fake records the
    // release once the event loop delivers it, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return saver.calls.size() == 2; }, kTimeoutMs));
    EXPECT_EQ(saver.calls.last(), u"UnInhibit(42)"_s);
}

TEST_F(ScreenSaverTest, NoServiceOrNoBusDoesNothingAndWaitsForNothing)
{
    ScreenSaverInhibitor inhibitor(client());
    QElapsedTimer timer;
    timer.start();
    inhibitor.setVideoPlaying(true);
    inhibitor.setVideoPlaying(false);
    inhibitor.setVideoPlaying(true);
    EXPECT_LT(timer.elapsed(), 1000);  // asynchronous: the calls return at once
    // Leaves time for an error reply to arrive, which must not count as a hold.
    QTest::qWait(300);
    EXPECT_FALSE(inhibitor.inhibited());

    ScreenSaverInhibitor noBus([] { return QDBusConnection::connectToBus(u"unix:path=/nonexistent"_s, u"none"_s); });
    noBus.setVideoPlaying(true);
    QTest::qWait(100);
    EXPECT_FALSE(noBus.inhibited());
    // Qt keeps connections by name for the whole process, so this one is removed by hand.
    QDBusConnection::disconnectFromBus(u"none"_s);
}

} // namespace
} // namespace kinoru
