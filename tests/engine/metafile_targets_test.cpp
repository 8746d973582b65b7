// A metafile's targets looked at on the read's worker, within its budget: by
// name and first bytes only, each target once, the first bytes counted. A MIDI
// target was once read and parsed whole on the GUI thread for every line that
// named it, outside the budget: 68 ms a line for a song that fails late.
#include "fixtures/MidiFixture.h"
#include "media/MetafileBudget.h"
#include "engine/MetafileTargets.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using Kind = PlayableFile::Kind;

TEST(MetafileTargets, EachTargetOnceByItsHeadWithinTheBudget)
{
    QTemporaryDir dir;
    const auto at = [&](const QString& name) { return dir.filePath(name); };
    ASSERT_TRUE(test::writeBytes(at(u"tone.wav"_s), QByteArray(5000, 'w')));
    ASSERT_TRUE(test::writeBytes(at(u"song.mid"_s), QByteArray(4 * 1024 * 1024, 'x')));  // never parsed
    ASSERT_TRUE(test::writeBytes(at(u"head.bin"_s), "MThd" + QByteArray(100, '\0')));
    ASSERT_TRUE(test::writeBytes(at(u"inner.asx"_s), "<asx version=\"3.0\"></asx>"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at(u"pipe.mp3"_s)).constData(), 0644), 0);

    struct Row {
        QString target;
        bool playable;
        Kind kind;
    };
    const Row rows[] = {
        {at(u"tone.wav"_s), true, Kind::Media},
        {at(u"song.mid"_s), true, Kind::Midi},
        {at(u"head.bin"_s), true, Kind::Midi},
        {u"http://example.invalid/a.mp3"_s, true, Kind::Media},
        {at(u"inner.asx"_s), false, Kind::Metafile},
        {at(u"missing.wav"_s), false, Kind::Media},
        {at(u"pipe.mp3"_s), false, Kind::Media},
    };
    QList<MetafileEntry> entries;
    for (int line = 0; line < 10000; ++line)
        entries << MetafileEntry{{at(u"tone.wav"_s), at(u"song.mid"_s)}};
    for (const Row& row : rows)
        entries << MetafileEntry{{row.target}};

    MetafileBudget budget;
    const MetafileTargets targets = checkMetafileTargets(entries, budget);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target.toStdString());
        ASSERT_EQ(targets.contains(row.target), row.playable);
        if (row.playable) {
            EXPECT_EQ(targets[row.target].kind, row.kind);
        }
    }
    // The heads of tone.wav and head.bin (64 bytes each); the others are told by name.
    EXPECT_EQ(budget.bytesSpent(), 64 + 64);

    // Heads past what the read left of the budget end the read with its message.
    MetafileBudget spent;
    spent.spendBytes(metafile::kMaxTreeBytes - 10);
    EXPECT_THROW(checkMetafileTargets({MetafileEntry{{at(u"tone.wav"_s)}}}, spent), MetafileBudgetExceeded);
}

} // namespace
} // namespace kinoru
