// Metafiles that once took minutes, replayed with a bound on their work, not
// on their time: each folder of tests/media/slow_metafiles holds one tree, its
// first file named top.*. A slow input found later (by scripts/fuzz.sh, say)
// becomes a regression case as a new folder there.
#include "common/KinoruError.h"
#include "media/MetafileLimits.h"
#include "media/MetafileReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

TEST(SlowMetafileCorpus, EachTreeReadsEveryFileOnceAtMost)
{
    const QDir corpus(QStringLiteral(KINORU_SLOW_METAFILES));
    const QStringList cases = corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(cases.size(), 7);
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QDir folder(corpus.filePath(name));
        const QStringList tops = folder.entryList({QStringLiteral("top.*")}, QDir::Files);
        ASSERT_EQ(tops.size(), 1);
        // The work of reading each file of the tree once.
        qint64 bytes = 0, markup = 0, files = 0;
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray content = f.readAll();
            bytes += content.size();
            markup += content.count('<') + content.count('=');
            ++files;
        }
        MetafileReader reader;
        try {
            reader.read(folder.filePath(tops.front()));
        } catch (const KinoruError&) {
        }
        ASSERT_TRUE(reader.lastBudget());
        const MetafileBudget& spent = *reader.lastBudget();
        EXPECT_LE(spent.bytesSpent(), bytes);
        EXPECT_LE(spent.markupSpent(), markup);
        // Per file: the parser's items and the reader's, at most the entry bound each.
        EXPECT_LE(spent.itemsSpent(), files * 2 * (metafile::kMaxEntries + 1));
    }
}

} // namespace
} // namespace kinoru
