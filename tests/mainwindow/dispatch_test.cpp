// Command routing per path, against recording and failing fakes: which operation
// each caption and menu entry reaches, and what each path does with a failure.
#include "common/ErrorReporter.h"
#include "common/KinoruError.h"
#include "fixtures/PlaylistRig.h"
#include "import/MediaImport.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/PlayerTransport.h"
#include "playback/PlaybackControl.h"
#include "playback/SizeTypeMenu.h"
#include "playlist/Navigation.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistStore.h"
#include "shell/ShellServices.h"

#include <gtest/gtest.h>

namespace kinoru {
namespace {

// Records calls into one log; failOn names a call that throws.
struct Log {
    QStringList calls;
    QString failOn;
    // The call goes into the log before the throw, so a failing call still shows in effect(). The
    // whole text is compared, arguments included: to fail the properties command from the lower
    // toolbar, failOn has to be "ShowFileProperties(skip)", not the bare method name.
    void record(const QString& call)
    {
        calls << call;
        if (call == failOn)
            throw KinoruError(call + QStringLiteral(" failed on purpose"));
    }
};

struct FakeImport : MediaImport {
    Log& log;
    explicit FakeImport(Log& l) : log(l) {}
    void AddMediaFile() override { log.record(QStringLiteral("AddMediaFile")); }
    void AddMediaFolder() override { log.record(QStringLiteral("AddMediaFolder")); }
    void AddDroppedItems(const QStringList& paths, qint32 notLocal) override
    {
        log.record(QStringLiteral("AddDroppedItems(%1|%2)").arg(paths.join(u'|')).arg(notLocal));
    }
};

struct FakeShell : ShellServices {
    Log& log;
    explicit FakeShell(Log& l) : log(l) {}
    void ShowFileProperties(OnFailure rule) override
    {
        // The rule becomes part of the logged text, because it is the one difference between the
        // toolbar's and the menu's road to this command.
        log.record(rule == OnFailure::SkipStatement ? QStringLiteral("ShowFileProperties(skip)")
                                                    : QStringLiteral("ShowFileProperties(propagate)"));
    }
    void OpenVolumeControl() override { log.record(QStringLiteral("OpenVolumeControl")); }
    void ShowAbout() override { log.record(QStringLiteral("ShowAbout")); }
};

// Holds one checked index, with 0 for none. Switching off an index that is not the checked one is
// ignored, so the order of the two calls in a change does not matter: from 2, setChecked(3, true)
// followed by setChecked(2, false) leaves 3, and so does the reverse order.
struct FakeSizeMenu : SizeTypeMenu {
    int checked = 2;
    void setChecked(int index, bool on) override
    {
        if (on)
            checked = index;
        else if (checked == index)
            checked = 0;
    }
};

struct FakeTransport : PlayerTransport {
    Log& log;
    explicit FakeTransport(Log& l) : log(l) {}
    void togglePause() override { log.record(QStringLiteral("togglePause")); }
    void pause() override { log.record(QStringLiteral("pause")); }
    void seekBy(double seconds) override { log.record(QStringLiteral("seekBy(%1)").arg(seconds)); }
    void seekTo(double seconds) override { log.record(QStringLiteral("seekTo(%1)").arg(seconds)); }
    void nextAudioTrack() override { log.record(QStringLiteral("nextAudioTrack")); }
    void nextSubtitleTrack() override { log.record(QStringLiteral("nextSubtitleTrack")); }
    void stepSpeed(int steps) override { log.record(QStringLiteral("stepSpeed(%1)").arg(steps)); }
    void normalSpeed() override { log.record(QStringLiteral("normalSpeed")); }
};

struct FakeReporter : ErrorReporter {
    QStringList reports;
    void report(const QString& what, const QString& message) override { reports << what + u'|' + message; }
};

// Three entries, the second line selected, the second entry current.
struct Rig : test::PlaylistRig<test::RecordingListView, test::RecordingPlayer, FakeSizeMenu> {
    // Comes before the fakes, which keep a reference to it, and the fakes come before the
    // dispatcher, which is built from them. Members are built in this order and destroyed in
    // reverse, so a new fake has to be declared above the dispatcher.
    Log log;
    FakeImport import{log};
    FakeShell shell{log};
    FakeTransport transport{log};
    FakeReporter reporter;
    int quits = 0;
    // The quit callback only counts, so a test can go on after a quit and see how often it was
    // asked for. It holds this, which ties a Rig to the place where it was built.
    CommandDispatcher dispatcher{playlist, playback, navigation, import, shell, transport, reporter, [this] { ++quits; }};

    Rig()
    {
        for (const char* path : {"/m/a.mpg", "/m/b.mpg", "/m/c.mpg"})
            playlist.ListAdd(QString::fromLatin1(path));
        // The two numbers count differently: the list's rows start at 0 and the store's entries at
        // 1, so row 1 and entry 2 are both /m/b.mpg.
        list.selected = 1;
        store->lngNowIndex = 2;
    }

    // What a command did, as one line: calls into the fakes, then changes of the store and quits.
    QString effect() const
    {
        // Store values are named only where they differ from the Rig's start: 3 files, entry 2
        // current, size entry 2 checked. Changing the constructor or FakeSizeMenu's default means
        // changing these numbers too. Moving on to the third file reads "open:/m/c.mpg play
        // now=3". The shared log is put in front of the player's calls, so the text does not tell
        // the order between the two.
        QStringList parts = log.calls;
        parts << player.calls;
        if (store->lngFileCount != 3)
            parts << QStringLiteral("count=%1").arg(store->lngFileCount);
        if (store->lngNowIndex != 2)
            parts << QStringLiteral("now=%1").arg(store->lngNowIndex);
        if (sizeMenu.checked != 2)
            parts << QStringLiteral("checked=%1").arg(sizeMenu.checked);
        if (quits)
            parts << QStringLiteral("quit");
        return parts.join(u' ');
    }
};

// Name and index together pick the entry, since the size entries share the name "size_type" and
// differ only by index. An unknown pair throws, so a misspelt name fails the test instead of
// passing as a command that does nothing.
const MenuItem& menuEntry(QStringView name, int index = 0)
{
    for (const MenuItem& item : kMenuTree) {
        if (item.name == name && item.index == index)
            return item;
    }
    throw KinoruError(QStringLiteral("no menu entry ") + name.toString());
}

struct RouteCase {
    const char* path;  // "Toolbar1", "Toolbar2", "menu", or "operation" (the keys' and the media controls' road)
    const char* key;   // caption, or the menu entry's name
    // Has two meanings: for "menu" it is the entry's index, for "operation" the Operation cast to
    // int. The toolbar rows leave it unused.
    int index;
    const char* effect;
};

class Routing : public testing::TestWithParam<RouteCase> {};

TEST_P(Routing, ReachesItsOperation)
{
    // Any path other than the three compared here is taken as the menu. The operation branch hands
    // 2.5 seconds to every operation, but only the two seek rows show it in their effect.
    const RouteCase& c = GetParam();
    Rig rig;
    const QString key = QString::fromUtf8(c.key);
    const QString path = QString::fromUtf8(c.path);
    if (path == u"Toolbar1")
        rig.dispatcher.Toolbar1_ButtonClick(key);
    else if (path == u"Toolbar2")
        rig.dispatcher.Toolbar2_ButtonClick(key);
    else if (path == u"operation")
        rig.dispatcher.runOperation(Operation(c.index), OnFailure::Propagate, key, 0, 2.5);
    else
        rig.dispatcher.menuClick(menuEntry(key, c.index));
    EXPECT_EQ(rig.effect(), QString::fromUtf8(c.effect));
    // Holds for the rows with no effect as well: an unknown caption or a placeholder is passed
    // over silently and is not a failure.
    EXPECT_TRUE(rig.reporter.reports.isEmpty());
}

// Entry 2 of 3 is current at the start, so next and back both have somewhere to go without
// wrapping. PlaySelected expects no "now=" because the selected line is the current entry already.
// The index of a size entry is not the size it sets: entry 3 gives size:2 and entry 4 gives
// size:3. ToggleFullScreen and entry 4 reach the same size, but only the menu entry moves the
// check mark.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, Routing,
    testing::Values(
        RouteCase{"Toolbar1", "ファイルを追加する", 0, "AddMediaFile"},
        RouteCase{"Toolbar1", "フォルダごと追加する", 0, "AddMediaFolder"},
        RouteCase{"Toolbar1", "削除する", 0, "count=2"},
        RouteCase{"Toolbar1", "すべて削除する", 0, "count=0"},
        RouteCase{"Toolbar1", "", 0, ""},          // placeholder
        RouteCase{"Toolbar1", "再生", 0, ""},      // a caption of the other toolbar
        RouteCase{"Toolbar1", "削除", 0, ""},      // exact text only
        RouteCase{"Toolbar2", "再生", 0, "play"},
        RouteCase{"Toolbar2", "停止", 0, "stop"},
        RouteCase{"Toolbar2", "閉じる", 0, "close"},
        RouteCase{"Toolbar2", "次のファイル", 0, "open:/m/c.mpg play now=3"},
        RouteCase{"Toolbar2", "前のファイル", 0, "open:/m/a.mpg play now=1"},
        RouteCase{"Toolbar2", "ボリューム", 0, "OpenVolumeControl"},
        RouteCase{"Toolbar2", "プロパティ", 0, "ShowFileProperties(skip)"},
        RouteCase{"Toolbar2", "表示サイズ", 0, ""},  // the button itself, not its arrow
        RouteCase{"Toolbar2", "", 0, ""},          // placeholder
        RouteCase{"Toolbar2", "ファイルを追加する", 0, ""},
        RouteCase{"menu", "add", 0, "AddMediaFile"},
        RouteCase{"menu", "folder", 0, "AddMediaFolder"},
        RouteCase{"menu", "rem_one", 0, "count=2"},
        RouteCase{"menu", "rem_all", 0, "count=0"},
        RouteCase{"menu", "exit", 0, "quit"},
        RouteCase{"menu", "size_type", 1, "size:1 checked=1"},
        RouteCase{"menu", "size_type", 3, "size:2 checked=3"},
        RouteCase{"menu", "size_type", 4, "size:3 checked=4"},
        RouteCase{"menu", "propaty", 0, "ShowFileProperties(propagate)"},
        RouteCase{"menu", "volume", 0, "OpenVolumeControl"},
        RouteCase{"menu", "about", 0, "ShowAbout"},
        RouteCase{"menu", "play", 0, "play"},
        RouteCase{"menu", "stop", 0, "stop"},
        RouteCase{"menu", "close", 0, "close"},
        RouteCase{"menu", "next", 0, "open:/m/c.mpg play now=3"},
        RouteCase{"menu", "back", 0, "open:/m/a.mpg play now=1"},
        RouteCase{"operation", "", int(Operation::TogglePause), "togglePause"},
        RouteCase{"operation", "", int(Operation::Pause), "pause"},
        RouteCase{"operation", "", int(Operation::SeekBy), "seekBy(2.5)"},
        RouteCase{"operation", "", int(Operation::SeekTo), "seekTo(2.5)"},
        RouteCase{"operation", "", int(Operation::PlaySelected), "open:/m/b.mpg"},
        RouteCase{"operation", "", int(Operation::PlayNext), "open:/m/c.mpg play now=3"},
        RouteCase{"operation", "", int(Operation::ToggleFullScreen), "size:3"},
        RouteCase{"operation", "", int(Operation::None), ""}));

// The desktop's media controls run under the lower toolbar's rule: a failing
// file is no box (its message shows in the player's area), and the next command works.
TEST(OperationRoad, EachSourcesFailureRuleIsAParameter)
{
    Rig rig;
    // Stays set for both calls below, so the rule passed in is what decides between silence and a
    // report. The text passed as third argument becomes the heading of that report.
    rig.player.failOn = QStringLiteral("setFileName");
    EXPECT_NO_THROW(rig.dispatcher.runOperation(Operation::PlayNext, OnFailure::SkipStatement, QStringLiteral("次のファイル")));
    EXPECT_TRUE(rig.reporter.reports.isEmpty());
    rig.dispatcher.runOperation(Operation::PlayNext, OnFailure::Propagate, QStringLiteral("次のファイル"));
    EXPECT_EQ(rig.reporter.reports, QStringList{QStringLiteral("次のファイル|setFileName failed on purpose")});
}

TEST(LowerToolbar, SwallowsFailuresAndStaysUsable)
{
    // The two failing names are matched in different places: failingPlayerCall by the player,
    // failingShellCall by the shared log.
    struct Case { const char* caption; const char* failingPlayerCall; const char* failingShellCall; const char* effect; };
    const Case cases[] = {
        {"再生", "play", "", "play"},
        // The new position stands; the play behind the failing open is left undone.
        {"次のファイル", "setFileName", "", "open:/m/c.mpg now=3"},
        {"ボリューム", "", "OpenVolumeControl", "OpenVolumeControl"},
        {"プロパティ", "", "ShowFileProperties(skip)", "ShowFileProperties(skip)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Rig rig;
        // The player's fake is told the method's name, "setFileName", while its log shows the same
        // call as "open:" and the path. The shared log is matched by the logged text itself.
        rig.player.failOn = QString::fromUtf8(c.failingPlayerCall);
        rig.log.failOn = QString::fromUtf8(c.failingShellCall);
        EXPECT_NO_THROW(rig.dispatcher.Toolbar2_ButtonClick(QString::fromUtf8(c.caption)));
        // The failing call is part of the expected effect, which proves that the command was
        // really tried and not dropped earlier.
        EXPECT_EQ(rig.effect(), QString::fromUtf8(c.effect));
        EXPECT_TRUE(rig.reporter.reports.isEmpty());
        rig.player.failOn.clear();
        // Stop goes to the player, so a failure still set in the shared log for the two shell rows
        // does not touch it.
        rig.dispatcher.Toolbar2_ButtonClick(QStringLiteral("停止"));
        EXPECT_TRUE(rig.player.calls.endsWith(QStringLiteral("stop")));
    }
}

TEST(ReportingPaths, HandAFailureToTheReporterOnce)
{
    // One Rig runs through all five steps, so the list at the end also proves the order of the
    // reports and that no step reported twice. The end of the stream is the step without an entry.
    Rig rig;
    rig.player.failOn = QStringLiteral("play");
    // The report is headed by the caption 再生, not by the entry's name "play" that was used to find
    // it.
    rig.dispatcher.menuClick(menuEntry(u"play"));
    rig.log.failOn = QStringLiteral("AddMediaFile");
    rig.dispatcher.Toolbar1_ButtonClick(QStringLiteral("ファイルを追加する"));
    rig.player.failOn = QStringLiteral("setFileName");
    rig.dispatcher.List1_DblClick();
    // A file the advance reaches and the player refuses shows in the player's
    // area and is skipped, with no box in the way.
    rig.dispatcher.MediaPlayer1_EndOfStream(0);
    rig.player.failOn = QStringLiteral("setDisplaySize");
    rig.dispatcher.Toolbar2_ButtonMenuClick(QStringLiteral("200%"));
    EXPECT_EQ(rig.reporter.reports,
              QStringList({QStringLiteral("再生|play failed on purpose"),
                           QStringLiteral("ファイルを追加する|AddMediaFile failed on purpose"),
                           QStringLiteral("プレイリストの項目を開く|setFileName failed on purpose"),
                           QStringLiteral("表示サイズ「200%」|setDisplaySize failed on purpose")}));
    EXPECT_EQ(rig.quits, 0);
}

// The user acting on a failed file during the wait before its skip keeps it:
// play, stop and close, from the menu or the lower toolbar.
TEST(FailedFileSkip, UserActingOnTheFileDuringTheWaitKeepsIt)
{
    // The same rule has to hold on both roads, so command is an entry's name when fromMenu is set
    // and a toolbar caption otherwise.
    struct Case { const char* command; bool fromMenu; };
    for (const Case c : {Case{"play", true}, Case{"停止", false}, Case{"閉じる", false}, Case{"close", true}}) {
        SCOPED_TRACE(c.command);
        Rig rig;
        int waits = 0;
        // The handler only counts requests for a wait and starts no timer. The test plays the
        // timer itself by calling SkipTimer_Timeout.
        rig.navigation.setSkipWaitHandler([&] { ++waits; });
        rig.dispatcher.MediaPlayer1_EndOfStream(0);  // on to entry 3
        rig.dispatcher.MediaPlayer1_Failed();
        // Without a wait under way the timeout would have nothing to skip, and the checks below
        // would pass without proving anything.
        ASSERT_EQ(waits, 1);
        if (c.fromMenu)
            rig.dispatcher.menuClick(menuEntry(QString::fromUtf8(c.command)));
        else
            rig.dispatcher.Toolbar2_ButtonClick(QString::fromUtf8(c.command));
        // Drops the calls made by opening the file and by the user's command, so whatever is
        // logged afterwards comes from the timeout.
        rig.player.calls.clear();
        // The timeout is delivered although the user has acted, as with a timer that fires late:
        // it must find the skip called off and leave entry 3 current.
        rig.dispatcher.SkipTimer_Timeout();
        EXPECT_TRUE(rig.player.calls.isEmpty()) << rig.player.calls.join(u' ').toStdString();
        EXPECT_EQ(rig.store->lngNowIndex, 3);
    }
    // Left alone, the skip follows the wait.
    Rig rig;
    rig.dispatcher.MediaPlayer1_EndOfStream(0);
    rig.dispatcher.MediaPlayer1_Failed();
    rig.dispatcher.SkipTimer_Timeout();
    // Entry 3 is the last one, so the skip wraps round to entry 1.
    EXPECT_EQ(rig.store->lngNowIndex, 1);
}

TEST(EscapeRule, LeavesFullScreenFirstThenQuits)
{
    Rig rig;
    rig.dispatcher.menuClick(menuEntry(u"size_type", 1));  // check mark on 50 %
    // Set directly on the player, so the check mark stays on 50 % while the picture is in full
    // screen.
    rig.player.size = kSizeFullScreen;
    rig.dispatcher.Form1_KeyDown(kKeyEscape, 0);
    // Escape goes to 100 %, not back to the size that was checked before, and it leaves the mark
    // where it was. The menu can therefore show 50 % while the picture is at 100 %.
    EXPECT_EQ(rig.player.size, kSize100);
    EXPECT_EQ(rig.sizeMenu.checked, 1);
    EXPECT_EQ(rig.quits, 0);
    // The same key now finds the player out of full screen, and only for that reason quits.
    rig.dispatcher.Form1_KeyDown(kKeyEscape, 0);
    EXPECT_EQ(rig.quits, 1);
}

TEST(EscapeRule, ShiftStatesAndOtherKeys)
{
    struct Case { qint16 key, shift; int quits; };
    // Each row is key, shift state and expected quits. Escape (27) quits whatever the shift state;
    // Return (13) and A (65) do nothing here.
    const Case cases[] = {{27, 0, 1}, {27, 1, 1}, {27, 7, 1}, {13, 0, 0}, {65, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " shift " << c.shift);
        Rig rig;
        rig.dispatcher.Form1_KeyDown(c.key, c.shift);
        EXPECT_EQ(rig.quits, c.quits);
        // The player is not in full screen, so Escape has to quit without sending it a size first.
        EXPECT_TRUE(rig.player.calls.isEmpty());
    }
}

TEST(EscapeRule, FailureIsReportedAndTheProgramGoesOn)
{
    Rig rig;
    rig.player.size = kSizeFullScreen;
    rig.player.failOn = QStringLiteral("setDisplaySize");
    rig.dispatcher.Form1_KeyDown(kKeyEscape, 0);
    // A failed attempt to leave full screen uses up the key press: it ends in one report and does
    // not fall through to quitting.
    EXPECT_EQ(rig.reporter.reports.size(), 1);
    EXPECT_EQ(rig.quits, 0);
}

TEST(SizeDropDown, SetsTheSizeAndLeavesTheCheckMarks)
{
    Rig rig;
    rig.dispatcher.Toolbar2_ButtonMenuClick(QStringLiteral("フルスクリーン"));
    // No "checked=" follows, so the mark is still on entry 2. The menu's entry for the same size
    // would give "size:3 checked=4".
    EXPECT_EQ(rig.effect(), QStringLiteral("size:3"));
}

} // namespace
} // namespace kinoru
