#pragma once
// Media metafiles: files that name what to play rather than holding media
// (ASX/WAX, RealAudio .ram, ASF reference files). The player reads one into its
// entries and plays them in turn itself; libmpv is never handed a metafile, as
// its own playlist would then decide when the file has ended.
#include "MetafileBudget.h"
#include "MetafileEntry.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

namespace kinoru {

// True for a file the player must read as a metafile: named .asx, .wax or .ram,
// or an .asf that is an ASF reference file (its first bytes are read for that).
bool isMetafile(const QString& path);

// Reads a metafile, and every ENTRYREF below it, into the entries it plays.
// An ENTRYREF that cannot be followed (missing, a cycle, deeper than
// metafile::kMaxReferenceDepth, a network address) and a reference with a
// refused scheme are left out; a target is read once per read, whether it was
// read or refused. Throws KinoruError naming the file when it cannot be read,
// is not a metafile of its kind, goes over the budget of the whole tree
// (MetafileBudget), or yields no entry at all (then with the reason the first
// reference was left out).
//
// Threads: a read touches no GUI object and no state shared with anything
// else (only the files it reads and the process's working folder, for a
// relative path), so it may run on any thread; one MetafileReader serves one
// read at a time. `cancelled`, when not null, is polled as the read goes (at
// least once per file and per XML token): once it is true, the read throws
// MetafileReadCancelled within a few milliseconds, which is no failure of the
// file and has no message. The caller owns the flag and keeps it alive until
// the read returns.
class MetafileReader {
public:
    QList<MetafileEntry> read(const QString& path, const std::atomic<bool>* cancelled = nullptr);
    // The same, spending from the caller's budget (and polling its cancellation),
    // which may go on to count further work for the same metafile.
    QList<MetafileEntry> read(const QString& path, MetafileBudget& budget);
    // What the last read by its own budget spent, for tests and benchmarks of its bounds.
    const std::optional<MetafileBudget>& lastBudget() const { return m_budget; }

private:
    QList<MetafileEntry> readFile(const QString& path, int depth);
    QList<MetafileEntry> readAsx(const QByteArray& bytes, const QString& folder, int depth);
    QList<MetafileEntry> followEntryRef(const QString& href, const QString& folder, int depth);
    QStringList resolveAll(const QStringList& written, const QString& folder);
    void append(QList<MetafileEntry>& into, const QList<MetafileEntry>& entries);
    void noteProblem(const QString& problem);

    QStringList m_chain;                          // the files being read, outermost first
    QHash<QString, QList<MetafileEntry>> m_done;  // ENTRYREF targets already read
    QSet<QString> m_refused;                      // ENTRYREF targets that failed
    std::optional<MetafileBudget> m_budget;       // the last read's own, when it had one
    MetafileBudget* m_spending = nullptr;         // the budget of the read under way
    QString m_firstProblem;
};

// MetafileReader().read(path, cancelled).
QList<MetafileEntry> readMetafile(const QString& path, const std::atomic<bool>* cancelled = nullptr);
// MetafileReader().read(path, budget).
QList<MetafileEntry> readMetafile(const QString& path, MetafileBudget& budget);

} // namespace kinoru
