#pragma once
// The order in which the player plays a metafile's entries as one file: each
// entry's alternatives are tried in turn until one plays, then the next entry
// follows. It is told how each try went and says what to try next; it calls
// nothing, so a table of outcomes tests it without libmpv.
#include "media/MetafileEntry.h"

#include <QList>
#include <QString>

namespace kinoru {

class MetafileSequence {
public:
    // Entries without an alternative are left out.
    explicit MetafileSequence(const QList<MetafileEntry>& entries);

    // The alternative to play now; empty once the sequence is over.
    QString current() const;
    bool isOver() const { return m_entry >= m_entries.size(); }
    // Something of the metafile was heard to its end in this pass: once over,
    // the metafile has ended, rather than failed.
    bool playedAny() const { return m_playedAny; }
    // No entry follows the current one: what plays after it is the next file.
    bool onLastEntry() const { return m_entry == m_entries.size() - 1; }

    // The current alternative could not be played: the entry's next one, else the next entry.
    void failed();
    // The current alternative was heard to its end: the next entry.
    void playedToEnd();
    // Back to the first alternative of the first entry, for a new pass.
    void restart();

private:
    QList<QStringList> m_entries;
    qsizetype m_entry = 0;
    qsizetype m_alternative = 0;
    bool m_playedAny = false;
};

} // namespace kinoru
