// A desktop without a session bus: the media controls register nothing, and the
// program starts and plays as ever.
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
constexpr int kTimeoutMs = 30000;

TEST(WithoutSessionBus, NothingIsRegisteredAndNothingFails)
{
    // Set before anything asks Qt for the session bus: an address where no bus listens.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kinoru-test-bus");
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    ASSERT_TRUE(test::writeWav(media.filePath(u"a.wav"_s), 5.0));

    Composition program;
    program.playlist().ListAdd(media.filePath(u"a.wav"_s));
    program.form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.form(), kTimeoutMs));
    program.startMediaControls();
    QTest::qWait(300);
    EXPECT_TRUE(program.mediaControls().serviceName().isEmpty());

    // The backend still follows the list, and the menus play.
    EXPECT_EQ(program.mediaControlsBackend().trackIds().size(), 1u);
    program.dispatcher().Toolbar2_ButtonClick(u"次のファイル"_s);
    EXPECT_EQ(program.store().lngNowIndex, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.mediaControlsBackend().playbackState() == MprisPlaybackState::Playing; },
                                kTimeoutMs));
}

} // namespace
} // namespace kinoru
