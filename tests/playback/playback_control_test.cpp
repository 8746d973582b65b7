// The playback operations and the three ways the display size is set, against a
// recording player and a recording size menu.
#include "fixtures/RecordingPlayer.h"
#include "playback/PlaybackControl.h"
#include "playback/SizeTypeMenu.h"

#include <gtest/gtest.h>
#include <array>

namespace kinoru {
namespace {

class RecordingSizeMenu : public SizeTypeMenu {
public:
    // As the form is designed: "100%" (index 2) checked at start.
    std::array<bool, 5> checked{false, false, true, false, false};
    QStringList calls;

    void setChecked(int index, bool on) override
    {
        calls << QStringLiteral("%1:%2").arg(index).arg(on ? "on" : "off");
        checked.at(size_t(index)) = on;
    }
    int onlyChecked() const
    {
        int found = 0;
        for (int i = 1; i <= 4; ++i) {
            if (checked[size_t(i)]) {
                if (found)
                    return -1;
                found = i;
            }
        }
        return found;
    }
};

struct Fixture {
    test::RecordingPlayer player;
    RecordingSizeMenu menu;
    PlaybackControl control{player, menu};
};

TEST(PlaybackControl, OperationsPassStraightToThePlayer)
{
    Fixture f;
    f.control.MediaOpen(QString());
    f.control.MediaOpen(QStringLiteral("/m/a.mpg"));
    f.control.MediaPlay();
    f.control.MediaStop();
    f.control.MediaClose();
    // MediaOpen alone sends no play command; the empty path goes on unchanged.
    EXPECT_EQ(f.player.calls, (QStringList{"open:", "open:/m/a.mpg", "play", "stop", "close"}));
}

TEST(PlaybackControl, PlayerFailureReachesTheCaller)
{
    Fixture f;
    f.player.failOn = QStringLiteral("setFileName");
    EXPECT_THROW(f.control.MediaOpen(QStringLiteral("/m/a.mpg")), KinoruError);
    f.player.failOn = QStringLiteral("setDisplaySize");
    EXPECT_THROW(f.control.chooseSizeByText(QStringLiteral("50%")), KinoruError);
}

TEST(PlaybackControl, MenuChoiceWritesItsValueAndMovesTheCheckMark)
{
    struct Case {
        int index;
        qint32 written;
    };
    // The menu runs 50 %, 100 %, 200 %, full screen; the values 100 %, 50 %, 200 %, full screen.
    for (const Case c : {Case{1, kSize50}, Case{2, kSize100}, Case{3, kSize200}, Case{4, kSizeFullScreen}}) {
        SCOPED_TRACE(c.index);
        Fixture f;
        f.control.chooseSize(c.index);
        EXPECT_EQ(f.player.calls, QStringList{QStringLiteral("size:%1").arg(c.written)});
        EXPECT_EQ(f.menu.onlyChecked(), c.index);
        // All four marks come off first, then the chosen one goes on.
        EXPECT_EQ(f.menu.calls, (QStringList{"1:off", "2:off", "3:off", "4:off", QStringLiteral("%1:on").arg(c.index)}));
    }
}

TEST(PlaybackControl, MenuIndexOutsideTheGroupOnlyClearsTheMarks)
{
    for (int index : {0, 5, -1}) {
        Fixture f;
        f.control.chooseSize(index);
        EXPECT_TRUE(f.player.calls.isEmpty());
        EXPECT_EQ(f.menu.onlyChecked(), 0);
    }
}

TEST(PlaybackControl, SameMenuEntryTwiceLeavesOneMarkAndWritesTwice)
{
    Fixture f;
    f.control.chooseSize(3);
    f.control.chooseSize(3);
    EXPECT_EQ(f.player.calls, (QStringList{"size:2", "size:2"}));
    EXPECT_EQ(f.menu.onlyChecked(), 3);
}

TEST(PlaybackControl, DropDownWritesByTextAndLeavesTheMarks)
{
    struct Case {
        const char* text;
        QStringList calls;
    };
    const Case cases[] = {
        {"50%", {"size:1"}},
        {"100%", {"size:0"}},
        {"200%", {"size:2"}},
        {"フルスクリーン", {"size:3"}},
        {"表示サイズ", {}},
        {"50", {}},
        {"", {}},
        {"100% ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture f;
        f.control.chooseSizeByText(QString::fromUtf8(c.text));
        EXPECT_EQ(f.player.calls, c.calls);
        EXPECT_TRUE(f.menu.calls.isEmpty());
        EXPECT_EQ(f.menu.onlyChecked(), 2);
    }
}

TEST(PlaybackControl, MarkStaysOnMenuChoiceThroughDropDownAndEscape)
{
    Fixture f;
    f.control.chooseSize(1);
    f.control.chooseSizeByText(QStringLiteral("フルスクリーン"));
    EXPECT_EQ(f.player.size, kSizeFullScreen);
    EXPECT_EQ(f.menu.onlyChecked(), 1);

    EXPECT_TRUE(f.control.leaveFullScreenOnEscape());
    EXPECT_EQ(f.player.size, kSize100);
    EXPECT_EQ(f.menu.onlyChecked(), 1);
}

TEST(PlaybackControl, EscapeOutsideFullScreenWritesNothingAndAsksToQuit)
{
    for (qint32 size : {kSize100, kSize50, kSize200}) {
        Fixture f;
        f.player.size = size;
        EXPECT_FALSE(f.control.leaveFullScreenOnEscape());
        EXPECT_TRUE(f.player.calls.isEmpty());
    }
    // A second Escape after leaving full screen quits.
    Fixture f;
    f.player.size = kSizeFullScreen;
    EXPECT_TRUE(f.control.leaveFullScreenOnEscape());
    EXPECT_FALSE(f.control.leaveFullScreenOnEscape());
    EXPECT_EQ(f.player.calls, QStringList{"size:0"});
}

} // namespace
} // namespace kinoru

namespace kinoru {
namespace {

// The double-click on the picture: full screen, then back to the size it left;
// a size set any other way in between makes the way back 100 %. The check marks
// never move.
TEST(PlaybackControl, DoubleClickTogglesFullScreenBackToTheSizeItLeft)
{
    Fixture f;
    f.control.chooseSize(1);  // 50 %, checked
    f.menu.calls.clear();
    f.control.toggleFullScreen();
    EXPECT_EQ(f.player.size, kSizeFullScreen);
    f.control.toggleFullScreen();
    EXPECT_EQ(f.player.size, kSize50);

    f.player.size = kSize200;
    f.control.toggleFullScreen();
    ASSERT_TRUE(f.control.leaveFullScreenOnEscape());  // Escape: 100 %
    EXPECT_EQ(f.player.size, kSize100);
    f.control.chooseSizeByText(QStringLiteral("フルスクリーン"));
    f.control.toggleFullScreen();  // entered by the drop-down: back to 100 %, not 200 %
    EXPECT_EQ(f.player.size, kSize100);

    // Full screen by a double-click, left by the drop-down, entered by it again.
    f.player.size = kSize200;
    f.control.toggleFullScreen();
    f.control.chooseSizeByText(QStringLiteral("50%"));
    f.control.chooseSizeByText(QStringLiteral("フルスクリーン"));
    f.control.toggleFullScreen();
    EXPECT_EQ(f.player.size, kSize100);
    EXPECT_TRUE(f.menu.calls.isEmpty());
    EXPECT_EQ(f.menu.onlyChecked(), 1);
}

} // namespace
} // namespace kinoru
