// The metafile reader on any bytes: the first byte chooses the file's kind (ASX,
// RAM, ASF reference); the rest is the file, read through MetafileReader from a
// folder of its own, with every reference resolved. Read or refused with
// KinoruError, it must stay within the tree's budget.
#include "common/KinoruError.h"
#include "media/MetafileLimits.h"
#include "media/MetafileReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using namespace kinoru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;  // one folder for the run; each input overwrites its file
    if (size == 0 || !dir.isValid())
        return 0;
    static const char* const kNames[] = {"in.asx", "in.ram", "in.asf"};
    const QString path = dir.filePath(QString::fromLatin1(kNames[data[0] % 3]));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    file.close();

    MetafileReader reader;
    try {
        for (const MetafileEntry& entry : reader.read(path)) {
            for (const QString& alternative : entry.alternatives) {
                if (alternative.isEmpty() || alternative.contains(QChar(u'\0')))
                    std::abort();  // a resolved reference is never empty and never holds NUL
            }
        }
    } catch (const KinoruError&) {
    }
    const MetafileBudget& spent = *reader.lastBudget();
    if (spent.bytesSpent() > metafile::kMaxTreeBytes + metafile::kMaxFileBytes ||
        spent.markupSpent() > metafile::kMaxTreeMarkup + 4096 || spent.itemsSpent() > metafile::kMaxTreeItems)
        std::abort();
    return 0;
}
