/*
 * Drives the playlist's moves against a player that records what it is sent, and compares the
 * position in the store and the recorded calls with what each move should give. Positions count
 * from 1, with 0 for no current entry, while the selected line of the list counts from 0. The
 * first table covers single moves, the tests after it cover edits, double-clicks, failures and the
 * cued file, and the last table plays scripts of failures and user actions. Each test builds its
 * own rig, so nothing carries over from one to the next.
 */
#include "fixtures/PlaylistRig.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kinoru {
namespace {

using Fixture = test::PlaylistRig<>;

enum class Step { Next, Prev, EndOfMedia };

// One move: the list and position before it, then the position and the player's calls after it.
// The calls are compared in order, and an empty list means the player must not be touched at all.
struct NavCase {
    const char* name;
    QStringList entries;
    qint32 nowIndex;
    Step step;
    qint32 expectedIndex;
    QStringList expectedCalls;
};

class NavigationStepTest : public ::testing::TestWithParam<NavCase> {};

TEST_P(NavigationStepTest, MovesAndPlays)
{
    const NavCase& c = GetParam();
    Fixture f;
    f.fill(c.entries);
    // Written straight into the store, so a case can start from a position the list does not have,
    // such as 5 with two entries.
    f.store->lngNowIndex = c.nowIndex;
    switch (c.step) {
    case Step::Next: f.navigation.PlayNext(); break;
    case Step::Prev: f.navigation.PlayPrev(); break;
    // No expectation depends on the number passed here; the failure scripts pass 0 to the same
    // call.
    case Step::EndOfMedia: f.navigation.advanceAtEnd(12345); break;
    }
    EXPECT_EQ(f.store->lngNowIndex, c.expectedIndex);
    EXPECT_EQ(f.player.calls, c.expectedCalls);
    EXPECT_EQ(f.caption, "start");  // only the double-click rewrites it
    EXPECT_EQ(f.store->lngFileCount, c.entries.size());
}

const QStringList kABC{"/m/A", "/m/B", "/m/C"};

// Next from 3 of 3 goes to 1, and Prev from 1 goes to 3. A position beyond the list, 5 of 2, goes
// to 1 or 2 by direction. The two directions differ at the edges: from position 0 Next opens the
// first entry and Prev does nothing, and with one entry Next replays it and Prev does nothing. An
// empty path counts as the end of the list: Next from 2 with slot 3 empty goes to 1, and Prev from
// 3 with slot 2 empty goes to the last entry, 4, not to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationStepTest,
    ::testing::Values(
        NavCase{"next_on_empty", {}, 0, Step::Next, 0, {}},
        NavCase{"prev_on_empty", {}, 4, Step::Prev, 4, {}},
        NavCase{"end_on_empty", {}, 0, Step::EndOfMedia, 0, {}},
        NavCase{"next_from_none", kABC, 0, Step::Next, 1, {"open:/m/A", "play"}},
        NavCase{"prev_from_none", kABC, 0, Step::Prev, 0, {}},
        NavCase{"next_wraps", kABC, 3, Step::Next, 1, {"open:/m/A", "play"}},
        NavCase{"prev_wraps", kABC, 1, Step::Prev, 3, {"open:/m/C", "play"}},
        NavCase{"next_middle", kABC, 1, Step::Next, 2, {"open:/m/B", "play"}},
        NavCase{"end_advances", kABC, 2, Step::EndOfMedia, 3, {"open:/m/C", "play"}},
        NavCase{"one_entry_next_replays", {"/m/A"}, 1, Step::Next, 1, {"open:/m/A", "play"}},
        NavCase{"one_entry_end_replays", {"/m/A"}, 1, Step::EndOfMedia, 1, {"open:/m/A", "play"}},
        NavCase{"one_entry_prev_nothing", {"/m/A"}, 1, Step::Prev, 1, {}},
        NavCase{"two_entries_prev_wraps", {"/m/A", "/m/B"}, 1, Step::Prev, 2, {"open:/m/B", "play"}},
        NavCase{"after_clear_next_first", {"/m/X", "/m/Y"}, 5, Step::Next, 1, {"open:/m/X", "play"}},
        NavCase{"after_clear_prev_last", {"/m/X", "/m/Y"}, 5, Step::Prev, 2, {"open:/m/Y", "play"}},
        NavCase{"empty_path_ends_forward", {"/m/A", "/m/B", "", "/m/D"}, 2, Step::Next, 1, {"open:/m/A", "play"}},
        NavCase{"empty_path_ends_backward", {"/m/A", "", "/m/C", "/m/D"}, 3, Step::Prev, 4, {"open:/m/D", "play"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationTest, FullPlaylistWrapsFromTheLastSlot)
{
    Fixture f;
    // The slots are filled directly, from 1 up to and including the capacity, so the count has to
    // be set by hand afterwards. Next from the last slot must return to 1 instead of going on to a
    // slot beyond the capacity.
    for (int i = 1; i <= kPlaylistCapacity; ++i)
        f.store->strFiles[i] = QStringLiteral("/f/%1").arg(i);
    f.store->lngFileCount = kPlaylistCapacity;
    f.store->lngNowIndex = kPlaylistCapacity;
    f.navigation.PlayNext();
    EXPECT_EQ(f.store->lngNowIndex, 1);
    EXPECT_EQ(f.player.calls, QStringList({"open:/f/1", "play"}));
}

TEST(NavigationTest, RemovalBeforeCurrentSkipsOneEntry)
{
    Fixture f;
    f.fill({"/m/A", "/m/B", "/m/C", "/m/D"});
    f.store->lngNowIndex = 2;
    f.list.selected = 0;
    f.playlist.ListRemove();
    f.navigation.PlayNext();
    EXPECT_EQ(f.store->lngNowIndex, 3);
    EXPECT_EQ(f.player.calls, QStringList({"open:/m/D", "play"}));
}

TEST(NavigationTest, DoubleClickReadsTextFirstAndSendsNoPlay)
{
    Fixture f;
    f.fill(kABC);
    f.player.ownText = "Clip ";
    f.list.selected = 2;
    f.navigation.playSelected();
    EXPECT_EQ(f.caption, QStringLiteral("Clip Kinoru(仮称) Ver1.00 β1"));
    EXPECT_EQ(f.player.calls, QStringList({"open:/m/C"}));
    EXPECT_EQ(f.store->lngNowIndex, 3);
}

TEST(NavigationTest, DoubleClickWithoutSelectionOpensTheEmptySlotZero)
{
    Fixture f;
    // Starting at 2 shows that the position is really reset to 0. The open is still sent, with the
    // empty path of slot 0.
    f.store->lngNowIndex = 2;
    f.navigation.playSelected();
    EXPECT_EQ(f.caption, QStringLiteral("Kinoru(仮称) Ver1.00 β1"));
    // Counted in UTF-16 units: 6 for the name, 4 for the brackets and what they hold, 7 for the
    // version, 2 for the ending and 2 spaces.
    EXPECT_EQ(kDoubleClickCaption.size(), 21);
    EXPECT_EQ(f.player.calls, QStringList({"open:"}));
    EXPECT_EQ(f.store->lngNowIndex, 0);
}

TEST(NavigationTest, FailuresLeaveTheNewPositionStanding)
{
    Fixture f;
    f.fill(kABC);
    // The player records the call and then throws, so a refused open still appears in its calls.
    f.player.failOn = "setFileName";
    f.store->lngNowIndex = 1;
    EXPECT_THROW(f.navigation.PlayNext(), KinoruError);
    // PlayNext moves the position before it opens the file, so the throw leaves it at 2 and a
    // further Next would go on from there.
    EXPECT_EQ(f.store->lngNowIndex, 2);
    EXPECT_EQ(f.player.calls, QStringList({"open:/m/B"}));  // play never sent

    // The double-click sets the caption first and the position last.
    f.list.selected = 2;
    EXPECT_THROW(f.navigation.playSelected(), KinoruError);
    EXPECT_EQ(f.caption, QStringLiteral("Kinoru(仮称) Ver1.00 β1"));
    EXPECT_EQ(f.store->lngNowIndex, 2);
}

// After every move and every edit the player is told what PlayNext would give
// then: checked by running PlayNext after each step and comparing what it opens.
TEST(NavigationTest, CueIsWhatPlayNextWouldGive)
{
    Fixture f;
    // This handler covers the edits only. PlayNext, PlayPrev and playSelected have to cue on their
    // own, also when the open throws.
    f.playlist.setEditedHandler([&f] { f.navigation.cueNext(); });
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"additions", [&] { f.fill({"/m/A", "/m/B", "/m/C", "/m/D"}); }},
        {"next", [&] { f.navigation.PlayNext(); }},
        {"next again", [&] { f.navigation.PlayNext(); }},
        {"removal before the current", [&] { f.list.selected = 0; f.playlist.ListRemove(); }},
        {"previous", [&] { f.navigation.PlayPrev(); }},
        {"double-click on the last", [&] { f.list.selected = 2; f.navigation.playSelected(); }},
        {"removal of the last", [&] { f.list.selected = 2; f.playlist.ListRemove(); }},
        {"an addition behind the last", [&] { f.playlist.ListAdd("/m/E"); }},
        {"a next that fails", [&] {
             f.player.failOn = "setFileName";
             EXPECT_THROW(f.navigation.PlayNext(), KinoruError);
             // Cleared inside the step, or the PlayNext that checks the cue in the loop below
             // would be refused too.
             f.player.failOn.clear();
         }},
        {"clearing", [&] { f.playlist.ListClear(); }},
        {"two additions after clearing", [&] { f.fill({"/m/X", "/m/Y"}); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Counting the cues shows that this step told the player something, even when it cued the
        // same path as before.
        const int cuesBefore = int(f.player.cued.size());
        step.act();
        ASSERT_GT(f.player.cued.size(), cuesBefore) << "the player was not told";
        // Read before the PlayNext below, which cues again for its own new position.
        const QString cued = f.player.cued.last();
        const qint32 position = f.store->lngNowIndex;
        f.player.calls.clear();
        f.navigation.PlayNext();
        // Strips "open:". On an empty list PlayNext opens nothing, which gives an empty string and
        // so requires the cue to be empty as well.
        const QString opened = f.player.calls.isEmpty() ? QString() : f.player.calls.first().mid(5);
        EXPECT_EQ(cued.toStdString(), opened.toStdString());
        // Undoes the move of the checking PlayNext; otherwise the next step would start from the
        // wrong entry.
        f.store->lngNowIndex = position;
    }
    // This cue comes from the loop's last PlayNext. The failed next left position 1 and clearing
    // kept it, so the step cued /m/Y, PlayNext opened that at position 2, and the cue behind it
    // wraps to /m/X.
    EXPECT_EQ(f.player.cued.last(), QStringLiteral("/m/X"));
}

// The rule for failed files, as a script of what happens: "end" (a file played
// to its end), "fail" (the player reports the current file failed), "wait" (the
// wait after a failure runs out), "next", "prev", "pick:N" (double-click on line
// N), "stop" (the user acts on the current file).
struct FailureCase {
    const char* name;
    QStringList entries;
    QStringList refused;  // paths the player refuses at once (they throw)
    QStringList script;
    qint32 expectedIndex;
    // Paths sent to the player in order, including those it refused.
    QStringList expectedOpens;
    // How often a wait was asked for, whether or not it later ran out.
    int expectedWaits;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name when a case
    // fails.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// One step of a script; false for a step the script language does not know.
bool runStep(Fixture& f, const QString& step)
{
    bool isLine = false;
    const qint16 line = qint16(step.mid(5).toInt(&isLine));
    if (step == u"end")
        f.navigation.advanceAtEnd(0);
    else if (step == u"fail")
        f.navigation.currentFailed();
    else if (step == u"wait")
        f.navigation.skipFailed();
    else if (step == u"next")
        f.navigation.PlayNext();
    else if (step == u"prev")
        f.navigation.PlayPrev();
    else if (step == u"stop")
        f.navigation.cancelSkip();
    else if (step.startsWith(u"pick:") && isLine) {
        f.list.selected = line;
        f.navigation.playSelected();
    } else
        return false;
    return true;
}

class FailureRuleTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureRuleTest, SkipsOnlyWhatTheAdvanceReachedAndStopsAfterOnePass)
{
    const FailureCase& c = GetParam();
    Fixture f;
    f.fill(c.entries);
    f.player.refused = c.refused;
    // The script starts as if /m/A were playing. It was never opened, so the first open recorded
    // is the one the script causes.
    f.store->lngNowIndex = 1;
    int waits = 0;
    // The handler only counts and starts no timer, so a wait runs out exactly where the script
    // says "wait".
    f.navigation.setSkipWaitHandler([&] { ++waits; });
    for (const QString& step : c.script) {
        // A step that throws never assigns this, so it has to start true for a refused move to
        // count as a known step.
        bool known = true;
        try {
            known = runStep(f, step);
        } catch (const KinoruError&) {
            // A move the user made reports its failure through the window's reporter.
        }
        ASSERT_TRUE(known) << "unknown step \"" << step.toStdString() << "\" in " << c.name;
    }
    QStringList opens;
    for (const QString& call : f.player.calls) {
        if (call.startsWith(u"open:"))
            opens << call.mid(5);
    }
    EXPECT_EQ(f.store->lngNowIndex, c.expectedIndex);
    EXPECT_EQ(opens, c.expectedOpens);
    EXPECT_EQ(waits, c.expectedWaits);
}

// With all three entries failing, "end" opens /m/B and its failure asks for wait 1, /m/C asks for
// wait 2, and /m/A is the third failure in a row, so no wait follows and the last "wait" does
// nothing. If /m/A plays to its end instead, the count starts again and /m/B gets wait 3. Files
// reached by a button or a double-click ask for no wait. Stopping or choosing during a wait drops
// the skip, so a later "wait" opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureRuleTest,
    ::testing::Values(
        FailureCase{"reached_by_the_advance_is_skipped", kABC, {}, {"end", "fail", "wait"}, 3, {"/m/B", "/m/C"}, 1},
        FailureCase{"double_click_stays", kABC, {}, {"pick:1", "fail", "wait"}, 2, {"/m/B"}, 0},
        FailureCase{"next_button_stays", kABC, {}, {"next", "fail", "wait"}, 2, {"/m/B"}, 0},
        FailureCase{"previous_button_stays", kABC, {}, {"prev", "fail", "wait"}, 3, {"/m/C"}, 0},
        FailureCase{"every_entry_failed_stops_on_the_last", kABC, {},
                    {"end", "fail", "wait", "fail", "wait", "fail", "wait"}, 1, {"/m/B", "/m/C", "/m/A"}, 2},
        FailureCase{"a_file_that_plays_starts_a_new_pass", kABC, {},
                    {"end", "fail", "wait", "fail", "wait", "end", "fail", "wait"}, 3,
                    {"/m/B", "/m/C", "/m/A", "/m/B", "/m/C"}, 3},
        FailureCase{"the_user_stopping_keeps_the_failed_file", kABC, {}, {"end", "fail", "stop", "wait"}, 2, {"/m/B"}, 1},
        FailureCase{"a_choice_during_the_wait_wins", kABC, {}, {"end", "fail", "pick:2", "wait"}, 3, {"/m/B", "/m/C"}, 1},
        FailureCase{"a_refused_path_is_skipped_too", kABC, {"/m/B"}, {"end", "wait"}, 3, {"/m/B", "/m/C"}, 1},
        FailureCase{"every_path_refused_stops", kABC, {"/m/A", "/m/B", "/m/C"}, {"end", "wait", "wait", "wait"}, 1,
                    {"/m/B", "/m/C", "/m/A"}, 2},
        FailureCase{"a_refused_choice_stays", kABC, {"/m/B"}, {"next", "wait"}, 2, {"/m/B"}, 0},
        FailureCase{"one_failing_entry_stops_at_once", {"/m/A"}, {}, {"end", "fail", "wait"}, 1, {"/m/A"}, 0},
        // A skip pending when a file ends cut off the file the advance gave next.
        FailureCase{"an_end_during_the_wait_drops_the_skip", kABC, {}, {"end", "fail", "end", "wait"}, 3,
                    {"/m/B", "/m/C"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kinoru
