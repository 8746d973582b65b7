// The order a metafile's entries and their fallbacks are tried in, as tables of
// outcomes: what is tried, in which order, and whether the pass counts as played.
#include "playback/MetafileSequence.h"

#include <gtest/gtest.h>

namespace kinoru {
namespace {

// One row of the table. `outcomes` and `tried` run in parallel, so a row needs as many characters
// as strings, and enough of them to bring the sequence to its end.
struct SequenceCase {
    // Becomes the end of the gtest name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    QList<MetafileEntry> entries;
    QString outcomes;       // per try: 'e' heard to its end, 'f' failed
    QStringList tried;      // what current() gave before each outcome
    bool playedAny;
};

MetafileEntry entry(QStringList alternatives)
{
    return MetafileEntry{std::move(alternatives)};
}

class MetafileSequenceTable : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(MetafileSequenceTable, TriesInOrderAndEndsOnce)
{
    const SequenceCase& c = GetParam();
    MetafileSequence sequence(c.entries);
    QStringList tried;
    for (const QChar outcome : c.outcomes) {
        // Fatal, so a row with too many outcomes stops here and current() is not read from a
        // finished sequence.
        ASSERT_FALSE(sequence.isOver()) << "over before every outcome was told";
        tried << sequence.current();
        // Any character other than 'e' counts as a failure, so a typo in a row would not be
        // reported as such.
        if (outcome == u'e')
            sequence.playedToEnd();
        else
            sequence.failed();
    }
    EXPECT_EQ(tried, c.tried);
    EXPECT_TRUE(sequence.isOver());
    EXPECT_TRUE(sequence.current().isEmpty());
    EXPECT_EQ(sequence.playedAny(), c.playedAny);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, MetafileSequenceTable,
    ::testing::Values(
        SequenceCase{"EveryEntryInTurn", {entry({"/a"}), entry({"/b"}), entry({"/c"})}, "eee", {"/a", "/b", "/c"}, true},
        SequenceCase{"FallbackAfterAFailedRef",
                     {entry({"http://x/a", "/a2", "/a3"}), entry({"/b"})}, "fee", {"http://x/a", "/a2", "/b"}, true},
        SequenceCase{"AnEntryWhoseRefsAllFailIsSkipped",
                     {entry({"/x", "/y"}), entry({"/b"})}, "ffe", {"/x", "/y", "/b"}, true},
        SequenceCase{"TheLastEntryFailingAfterOnePlayedStillEnds",
                     {entry({"/a"}), entry({"/gone"})}, "ef", {"/a", "/gone"}, true},
        SequenceCase{"NothingPlaysAtAll", {entry({"/x", "/y"}), entry({"/z"})}, "fff", {"/x", "/y", "/z"}, false},
        SequenceCase{"EntriesWithoutAlternativesAreLeftOut",
                     {entry({}), entry({"/a"}), entry({})}, "e", {"/a"}, true},
        SequenceCase{"NoEntryIsOverAtOnce", {entry({})}, "", {}, false}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST(MetafileSequence, KnowsItsLastEntryAndStartsAgainFromTheFirst)
{
    MetafileSequence sequence({entry({"/a", "/a2"}), entry({"/b"})});
    EXPECT_FALSE(sequence.onLastEntry());
    // Moves from /a to its fallback /a2, still within the first of two entries.
    sequence.failed();
    EXPECT_FALSE(sequence.onLastEntry());
    sequence.playedToEnd();
    EXPECT_TRUE(sequence.onLastEntry());
    EXPECT_TRUE(sequence.playedAny());

    // Called in mid-pass, with /b still to be tried.
    sequence.restart();
    EXPECT_EQ(sequence.current(), "/a");
    EXPECT_FALSE(sequence.playedAny()) << "a new pass counts afresh";
    // Outcomes after the end change nothing.
    sequence.playedToEnd();
    // Ends /b, since the call before went from /a straight past /a2; the failure below therefore
    // meets a finished sequence.
    sequence.playedToEnd();
    sequence.failed();
    EXPECT_TRUE(sequence.isOver());
}

} // namespace
} // namespace kinoru
