// The player's decisions on libmpv's events, without libmpv: each row is a
// sequence of the facts libmpv reports (as measured with libmpv 0.35: a cued
// entry begins while the sound before it still plays, and its time runs below 0
// until that sound has been heard) and what the player must make of them.
#include "engine/EntryTracker.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

const char* failureName(FileFailure f)
{
    switch (f) {
    case FileFailure::NotOpened: return "not-opened";
    case FileFailure::NotPlayed: return "not-played";
    case FileFailure::NothingPlayable: return "nothing-playable";
    case FileFailure::None: break;
    }
    return "none";
}

// Runs the steps of a row, as the component does, and logs what follows from them:
// "queue", "drop" (libmpv's playlist), "failed:<kind>", "stop", "end" (the end of
// media), "adopted" or "loaded" (the file given), "stray" (an entry nobody took over).
class Driver {
public:
    QStringList run(const QString& script)
    {
        for (const QString& step : script.split(u';', Qt::SkipEmptyParts)) {
            const QStringList words = step.trimmed().split(u' ');
            if (words.at(0).isEmpty())
                continue;
            // The end's handler is the step after it: an entry nobody took over
            // is looked for once the handler has run.
            if (words.at(0) != u"open")
                checkStray();
            perform(words);
            if (words.at(0) == u"open")
                checkStray();
        }
        checkStray();
        return log;
    }

    EntryTracker tracker;
    QStringList log;

private:
    void note(const EntryTracker::Decision& d)
    {
        if (d.failed)
            log << QStringLiteral("failed:") + failureName(tracker.file().failure);
        if (d.stopEngine)
            log << QStringLiteral("stop");
        if (d.playedToEnd) {
            log << QStringLiteral("end");
            m_ended = true;
        }
    }
    void checkStray()
    {
        if (m_ended && tracker.strayEntryPlaying())
            log << QStringLiteral("stray");
        m_ended = false;
    }
    void note(const EntryTracker::CueChange& c)
    {
        if (c.dropQueued)
            log << QStringLiteral("drop");
        if (c.queue) {
            log << QStringLiteral("queue");
            m_cueReply = c.reply;
        }
    }

    void perform(const QStringList& w)
    {
        const QString& verb = w.at(0);
        const auto number = [&](int i) { return w.at(i).toDouble(); };
        const auto id = [&](int i) { return qint64(w.at(i).toLongLong()); };
        if (verb == u"load") {  // the component given a file, loaded with loadfile replace
            m_fileReply = tracker.beginLoad(w.at(1), true);
            note(tracker.queueCue());
        } else if (verb == u"open") {  // MediaOpen of the advance: take the cue over, or load
            if (tracker.canAdopt(w.at(1))) {
                log << QStringLiteral("adopted");
                note(tracker.adopt());
            } else {
                log << QStringLiteral("loaded");
                m_fileReply = tracker.beginLoad(w.at(1), true);
                note(tracker.queueCue());
            }
        } else if (verb == u"cue") {
            note(tracker.setCue(w.size() > 1 ? w.at(1) : QString()));
        } else if (verb == u"close") {
            tracker.close();
        } else if (verb == u"settle") {
            note(tracker.settle());
        } else if (verb == u"reply") {  // reply file|cue ID, or ID "error"
            const quint64 reply = w.at(1) == u"file" ? m_fileReply : m_cueReply;
            const bool refused = w.at(2) == u"error";
            note(tracker.loadReplied(reply, refused ? -13 : 0, refused ? -1 : id(2)));
        } else if (verb == u"start") {
            note(tracker.started(id(1)));
        } else if (verb == u"loaded") {
            tracker.loaded();
        } else if (verb == u"dur") {
            tracker.durationChanged(number(1));
        } else if (verb == u"pos") {  // pos SECONDS [@MS]: libmpv's time-pos, and when it came
            const qint64 at = w.size() > 2 ? w.at(2).mid(1).toLongLong() : 0;
            note(tracker.positionChanged(number(1), at));
        } else if (verb == u"clock") {  // the component's timer, at heardEndDueMs() or later
            note(tracker.clockReached(id(1)));
        } else if (verb == u"eof") {
            note(tracker.ended(id(1), EntryTracker::EndReason::Eof, 0));
        } else if (verb == u"error") {
            note(tracker.ended(id(1), EntryTracker::EndReason::Error, -17));
        } else if (verb == u"stopped") {
            note(tracker.ended(id(1), EntryTracker::EndReason::Stop, 0));
        } else if (verb == u"held") {  // eof-reached: libmpv holds its entry on the last frame
            note(tracker.heldAtEnd());
        } else if (verb == u"idle") {
            note(tracker.wentIdle());
        } else {
            ADD_FAILURE() << "unknown step " << verb.toStdString();
        }
    }

    quint64 m_fileReply = 0;
    quint64 m_cueReply = 0;
    bool m_ended = false;
};

struct Row {
    const char* name;
    const char* script;
    const char* expected;  // the log, space-separated
};

// A file that plays, with b cued behind it: both queued, a begun and open.
#define PLAYING_A_CUED_B "load a; cue b; reply file 1; reply cue 2; start 1; loaded; dur 1.0; pos 0.5 @0; "

const Row kRows[] = {
    // The end with nothing cued: gapless sound is off, so libmpv's end is the heard end.
    {"end_held_on_last_frame", "load a; reply file 1; start 1; loaded; dur 1.0; pos 0.5; held", "end"},
    {"end_reported_by_end_file", "load a; reply file 1; start 1; loaded; dur 1.0; pos 0.9; eof 1", "end"},
    {"end_raised_once", "load a; reply file 1; start 1; loaded; dur 1.0; pos 0.5; held; eof 1; idle", "end"},
    // A replacement, a stop or a close is no end, and late events of the old file do not count.
    {"replacement", "load a; reply file 1; start 1; loaded; pos 0.5; load b; stopped 1; eof 1; held; reply file 2", ""},
    {"replaced_file_late_end", "load a; reply file 1; start 1; loaded; pos 0.5; load b; eof 1; reply file 2; start 2; loaded", ""},
    {"close", "load a; reply file 1; start 1; loaded; pos 0.5; close; stopped 1; idle", ""},
    // Failures: libmpv refuses the load, or ends the file with an error.
    {"load_refused", "load a; reply file error", "failed:not-opened stop"},
    {"error_while_playing", "load a; reply file 1; start 1; loaded; error 1", "failed:not-played stop"},
    {"error_with_cue_queued", "load a; cue b; reply file 1; reply cue 2; start 1; error 1", "queue failed:not-played stop"},
    // Its end before anything of it was decoded: a failure, with or without a cue.
    {"end_with_no_progress", "load a; reply file 1; start 1; loaded; dur 0.04; pos 0; held", "failed:nothing-playable stop"},
    {"end_with_no_progress_and_cue", "load a; cue b; reply file 1; reply cue 2; start 1; loaded; dur 0.04; eof 1",
     "queue failed:nothing-playable stop"},
    // Gapless: the end of a comes once b's time has passed 0, and b is taken over.
    {"cued_entry_adopted", PLAYING_A_CUED_B "eof 1; start 2; loaded; pos 0; dur 1.0; pos -0.3; pos -0.1; pos 0.01; open b",
     "queue end adopted"},
    {"adopted_entry_ends_in_turn", PLAYING_A_CUED_B "eof 1; start 2; loaded; dur 1.0; pos 0.2; open b; cue; pos 0.6; held",
     "queue end adopted end"},
    {"adopted_entry_cues_the_next", PLAYING_A_CUED_B "eof 1; start 2; loaded; dur 1.0; pos 0.2; open b; cue c",
     "queue end adopted queue"},
    // The sound before b plays out even when a is no longer libmpv's entry.
    {"no_end_while_the_tail_plays", PLAYING_A_CUED_B "eof 1; start 2; loaded; dur 1.0; pos -0.35; pos -0.2", "queue"},
    // Very short files: b read to its end before a is heard; a ends then, b is
    // taken over, and the next cue's time tells when b has been heard.
    {"short_cue_read_before_heard", PLAYING_A_CUED_B "eof 1; start 2; loaded; dur 0.2; held; open b; cue c; "
                                                     "reply cue 3; eof 2; start 3; loaded; pos -0.15; pos 0.02; open c",
     "queue end adopted queue end adopted"},
    {"short_adopted_with_nothing_next", PLAYING_A_CUED_B "eof 1; start 2; loaded; dur 0.2; held; open b; cue; settle",
     "queue end adopted end"},
    {"valid_short_file_is_no_failure", "load a; reply file 1; start 1; loaded; dur 0.2; held", "end"},
    {"short_first_file_with_cue", "load a; cue b; reply file 1; reply cue 2; start 1; loaded; dur 0.2; eof 1; "
                                  "start 2; loaded; dur 0.2; pos -0.3; pos 0.05; open b",
     "queue end adopted"},
    // A video behind reports no time until its first picture: the end comes once
    // the time left by the file's last position has passed.
    {"heard_by_the_clock", "load a; cue b; reply file 1; reply cue 2; start 1; loaded; dur 1.0; pos 0.8 @1000; "
                           "eof 1; start 2; loaded; clock 1150; clock 1200; open b",
     "queue end adopted"},
    {"clock_needs_a_position", "load a; cue b; reply file 1; reply cue 2; start 1; loaded; dur 1.0; eof 1; start 2; "
                               "loaded; clock 100000",
     "queue"},
    {"clock_before_the_end_read", PLAYING_A_CUED_B "clock 100000", "queue"},
    // A cued file that fails is reached all the same and shows its failure.
    {"cued_file_fails", PLAYING_A_CUED_B "eof 1; start 2; error 2; open b; idle", "queue end adopted failed:not-played"},
    {"cued_file_has_nothing", PLAYING_A_CUED_B "eof 1; start 2; loaded; dur 0.03; eof 2; open b",
     "queue end adopted failed:nothing-playable stop"},
    // A stale cue: taken out before it began, the advance loads the new next file.
    {"stale_cue_dropped", PLAYING_A_CUED_B "cue c; reply cue 3; eof 1; start 3; loaded; pos 0.1; open c",
     "queue drop queue end adopted"},
    {"stale_cue_not_adopted", PLAYING_A_CUED_B "cue c; reply cue 3; eof 1; start 3; loaded; pos 0.1; open b",
     "queue drop queue end loaded"},
    // Stale after it began: it still tells when a has been heard, then nobody takes it over.
    {"stale_cue_already_begun", PLAYING_A_CUED_B "eof 1; start 2; cue c; pos 0.1", "queue end stray"},
    {"stale_begun_cue_replaced", PLAYING_A_CUED_B "eof 1; start 2; cue c; pos 0.1; open c", "queue end loaded"},
    {"list_emptied_while_tail_plays", PLAYING_A_CUED_B "eof 1; start 2; cue; pos 0.1", "queue end stray"},
    // The user's next before the cue began loads it as a new file.
    {"next_before_cue_began", PLAYING_A_CUED_B "open b", "queue loaded"},
    // Opened again (play after its end): the same next file goes behind it again.
    {"reopened_file_keeps_its_cue", PLAYING_A_CUED_B "cue; cue c; reply cue 3; eof 1; start 3; pos 0.1; load a", "queue drop queue end stray queue"},
    // One entry: the cue is the same file, and the advance takes its new entry over.
    {"one_entry_list", "load a; cue a; reply file 1; reply cue 2; start 1; loaded; dur 1; eof 1; start 2; pos 0.1; open a",
     "queue end adopted"},
    // Nothing is queued behind a file that is over: libmpv would start it by itself.
    {"no_cue_behind_ended_file", "load a; reply file 1; start 1; loaded; dur 1; held; cue b", "end"},
    {"no_cue_behind_failed_file", "load a; reply file 1; start 1; error 1; cue b", "failed:not-played stop"},
    // A cue libmpv would not queue: the end is judged as with nothing cued.
    {"cue_refused", "load a; cue b; reply file 1; reply cue error; start 1; loaded; dur 1; held", "queue end"},
    // An engine whose replies name no entry: the next one begun is the file's.
    {"reply_without_entry_id", "load a; reply file -1; start 7; loaded; dur 1; held", "end"},
};

class EntryTrackerTest : public ::testing::TestWithParam<Row> {};

TEST_P(EntryTrackerTest, Decides)
{
    Driver driver;
    const QStringList log = driver.run(QString::fromLatin1(GetParam().script));
    EXPECT_EQ(log.join(u' ').toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sequences, EntryTrackerTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// What the component reads between events: whether its file is open, and which cue is queued.
TEST(EntryTracker, RecordsFollowTheEntries)
{
    Driver d;
    d.run(QStringLiteral(PLAYING_A_CUED_B));
    EXPECT_TRUE(d.tracker.fileIsOpen());
    EXPECT_TRUE(d.tracker.cueQueued());
    EXPECT_EQ(d.tracker.file().path, QStringLiteral("a"));
    EXPECT_EQ(d.tracker.heardEndDueMs(), -1);  // not read to its end yet
    d.run(QStringLiteral("pos 0.75 @2000; eof 1"));
    EXPECT_EQ(d.tracker.heardEndDueMs(), 2250);
    d.run(QStringLiteral("start 2"));
    EXPECT_FALSE(d.tracker.fileIsOpen());  // a's sound plays, libmpv reads b
    EXPECT_FALSE(d.tracker.canAdopt(QStringLiteral("a")));
    EXPECT_TRUE(d.tracker.canAdopt(QStringLiteral("b")));
    d.run(QStringLiteral("loaded; pos 0.1; open b"));
    EXPECT_TRUE(d.tracker.fileIsOpen());
    EXPECT_EQ(d.tracker.file().path, QStringLiteral("b"));
    EXPECT_TRUE(d.tracker.file().awaitingFrame);
    EXPECT_FALSE(d.tracker.cueQueued());
    EXPECT_EQ(d.tracker.cuePath(), QString());
    // Loading another file forgets the cue (the move that gives it tells the next);
    // the same file again keeps it, queued behind the new entry.
    d.run(QStringLiteral("cue c; load b"));
    EXPECT_EQ(d.tracker.cuePath(), QStringLiteral("c"));
    EXPECT_TRUE(d.tracker.cueQueued());
    d.run(QStringLiteral("load x"));
    EXPECT_EQ(d.tracker.cuePath(), QString());
    EXPECT_FALSE(d.tracker.cueQueued());
    d.tracker.close();
    EXPECT_FALSE(d.tracker.cueQueued());
    EXPECT_EQ(d.tracker.file().phase, PlayingFile::Phase::None);
}

} // namespace
} // namespace kinoru
