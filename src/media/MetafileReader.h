#pragma once
// Media metafiles: files that name what to play rather than holding media
// (ASX/WAX, RealAudio .ram, ASF reference files). The player reads one into its
// entries and plays them in turn itself; libmpv is never handed a metafile, as
// its own playlist would then decide when the file has ended.
#include "MetafileEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kinoru {

// True for a file the player must read as a metafile: named .asx, .wax or .ram,
// or an .asf that is an ASF reference file (its first bytes are read for that).
bool isMetafile(const QString& path);

// Reads a metafile, and every ENTRYREF below it, into the entries it plays.
// An ENTRYREF that cannot be followed (missing, a cycle, deeper than
// metafile::kMaxReferenceDepth, a network address) and a reference with a
// refused scheme are left out. Throws KinoruError naming the file when it
// cannot be read, is not a metafile of its kind, or yields no entry at all
// (then with the reason the first reference was left out).
class MetafileReader {
public:
    QList<MetafileEntry> read(const QString& path);

private:
    enum class Kind { Asx, Ram, AsfReference };

    QList<MetafileEntry> readFile(const QString& path, int depth);
    QList<MetafileEntry> readAsx(const QByteArray& bytes, const QString& folder, int depth);
    QList<MetafileEntry> followEntryRef(const QString& href, const QString& folder, int depth);
    QStringList resolveAll(const QStringList& written, const QString& folder);
    void append(QList<MetafileEntry>& into, const QList<MetafileEntry>& entries);
    void noteProblem(const QString& problem);

    QStringList m_chain;                          // the files being read, outermost first
    QHash<QString, QList<MetafileEntry>> m_done;  // ENTRYREF targets already read
    QString m_firstProblem;
};

// MetafileReader().read(path).
QList<MetafileEntry> readMetafile(const QString& path);

} // namespace kinoru
