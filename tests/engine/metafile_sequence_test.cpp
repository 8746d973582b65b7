// A metafile's sequence as tables of outcomes: what is loaded, in which order,
// what is passed over without libmpv, and whether the metafile ends or fails.
#include "engine/MetafileSequence.h"

#include "media/MetafileBudget.h"

#include <QSet>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

MetafileEntry entry(QStringList alternatives)
{
    return MetafileEntry{std::move(alternatives)};
}

struct SequenceCase {
    const char* name;
    QList<MetafileEntry> entries;
    QStringList refused;    // targets the check passes over
    QString outcomes;       // per target loaded: 'e' heard to its end, 'f' failed in libmpv
    QStringList loaded;     // the targets given to load, in order
    MetafileSequence::Step::Kind last;
    friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
};

class MetafileSequenceTable : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(MetafileSequenceTable, LoadsInOrderAndEndsOrFailsOnce)
{
    const SequenceCase& c = GetParam();
    using Kind = MetafileSequence::Step::Kind;
    const QSet<QString> refused(c.refused.begin(), c.refused.end());
    MetafileSequence sequence(QStringLiteral("/lists/プレイリスト.asx"), c.entries,
                              [&](const QString& target) { return !refused.contains(target); });
    EXPECT_EQ(sequence.path(), QStringLiteral("/lists/プレイリスト.asx"));
    QStringList loaded;
    MetafileSequence::Step step = sequence.start();
    for (const QChar outcome : c.outcomes) {
        ASSERT_EQ(step.kind, Kind::Load) << "over before every outcome was told";
        loaded << step.target;
        step = outcome == u'e' ? sequence.targetPlayedToEnd() : sequence.targetFailed();
    }
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(step.kind, c.last);
    if (c.last == Kind::Failed) {
        EXPECT_EQ(step.failureText, QStringLiteral("「プレイリスト.asx」には再生できる項目がありませんでした。"));
    }

    // A new pass starts from the first entry again and counts afresh.
    step = sequence.start();
    const auto firstLoadable = std::find_if(c.entries.begin(), c.entries.end(), [&](const MetafileEntry& e) {
        return std::any_of(e.alternatives.begin(), e.alternatives.end(),
                           [&](const QString& t) { return !refused.contains(t); });
    });
    EXPECT_EQ(step.kind, firstLoadable == c.entries.end() ? Kind::Failed : Kind::Load);
}

using Kind = MetafileSequence::Step::Kind;

INSTANTIATE_TEST_SUITE_P(
    Sequences, MetafileSequenceTable,
    ::testing::Values(
        SequenceCase{"EveryEntryInTurn", {entry({"/a"}), entry({"/b"}), entry({"/c"})}, {}, "eee",
                     {"/a", "/b", "/c"}, Kind::Ended},
        SequenceCase{"FallbackAfterAFailedRef", {entry({"http://x/a", "/a2", "/a3"}), entry({"/b"})}, {}, "fee",
                     {"http://x/a", "/a2", "/b"}, Kind::Ended},
        SequenceCase{"AnEntryWhoseRefsAllFailIsSkipped", {entry({"/x", "/y"}), entry({"/b"})}, {}, "ffe",
                     {"/x", "/y", "/b"}, Kind::Ended},
        SequenceCase{"TheLastEntryFailingAfterOnePlayedStillEnds", {entry({"/a"}), entry({"/gone"})}, {}, "ef",
                     {"/a", "/gone"}, Kind::Ended},
        SequenceCase{"NothingPlaysAtAll", {entry({"/x", "/y"}), entry({"/z"})}, {}, "fff", {"/x", "/y", "/z"},
                     Kind::Failed},
        SequenceCase{"RefusedTargetsArePassedOverWithoutLoading",
                     {entry({"/missing", "/a"}), entry({"/other.asx"}), entry({"/c"})}, {"/missing", "/other.asx"},
                     "ee", {"/a", "/c"}, Kind::Ended},
        SequenceCase{"EveryTargetRefusedFailsAtOnce", {entry({"/x"}), entry({"/y"})}, {"/x", "/y"}, "", {},
                     Kind::Failed},
        SequenceCase{"RefusedAfterOnePlayedEnds", {entry({"/a"}), entry({"/x"})}, {"/x"}, "e", {"/a"}, Kind::Ended},
        SequenceCase{"EntriesWithoutAlternativesAreLeftOut", {entry({}), entry({"/a"}), entry({})}, {}, "e", {"/a"},
                     Kind::Ended},
        SequenceCase{"NoEntryFailsAtOnce", {entry({})}, {}, "", {}, Kind::Failed}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST(MetafileSequence, OutcomesAfterTheEndChangeNothing)
{
    MetafileSequence sequence(QStringLiteral("/l.ram"), {entry({"/a"})}, [](const QString&) { return true; });
    EXPECT_EQ(sequence.start().kind, Kind::Load);
    EXPECT_EQ(sequence.targetPlayedToEnd().kind, Kind::Ended);
    EXPECT_EQ(sequence.targetPlayedToEnd().kind, Kind::Ended);
    EXPECT_EQ(sequence.targetFailed().kind, Kind::Ended);
}

// A .ram of 10000 entries that each take long to fail in libmpv (a huge sparse
// file read for a second every time) played for hours with nothing heard: the
// time of failing opens is counted, and past its bound the metafile fails with
// the bound in its message. A pass begun again counts afresh.
TEST(MetafileSequence, FailingOpensEndThePassOnceTheirTimeIsSpent)
{
    QList<MetafileEntry> entries;
    for (int i = 0; i < 10000; ++i)
        entries << entry({QStringLiteral("/huge%1.mp3").arg(i)});
    MetafileSequence sequence(QStringLiteral("/lists/長い.ram"), entries, [](const QString&) { return true; });
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        MetafileSequence::Step step = sequence.start();
        int loads = 0;
        while (step.kind == Kind::Load && loads < 10000) {
            ++loads;
            step = sequence.targetFailed(1000);
        }
        EXPECT_EQ(loads, int(metafile::kMaxFailingOpenMs / 1000) + 1);
        EXPECT_EQ(step.kind, Kind::Failed);
        EXPECT_EQ(step.failureText, QStringLiteral("「長い.ram」の開けない項目に合わせて 20 秒以上かかったため、再生を止めました。"));
        EXPECT_EQ(sequence.targetFailed(0).kind, Kind::Failed) << "nothing more after the bound";
    }
    // Quick failures and played entries spend nothing of it.
    MetafileSequence::Step step = sequence.start();
    for (int i = 0; i < 5000 && step.kind == Kind::Load; ++i)
        step = i % 2 ? sequence.targetFailed(2) : sequence.targetPlayedToEnd();
    EXPECT_EQ(step.kind, Kind::Load);
}

} // namespace
} // namespace kinoru
