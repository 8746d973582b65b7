#pragma once
// A metafile played as one file: its entries one after another, each entry's
// alternatives tried in turn until one plays. It is told how each target went
// and answers what comes next: a target to load, the metafile's end, or its
// failure with the message to show. Which targets can be given to libmpv at all
// is the caller's check, so a table of outcomes tests it without files or libmpv.
#include "media/MetafileEntry.h"

#include <QList>
#include <QString>
#include <functional>

namespace kinoru {

class MetafileSequence {
public:
    struct Step {
        enum class Kind { Load, Ended, Failed };
        Kind kind = Kind::Failed;
        QString target;       // for Load: what to give libmpv
        QString failureText;  // for Failed: the message, in the user's words
    };
    // Whether a target may be given to libmpv; one that may not is passed over
    // as if it had failed there.
    using TargetCheck = std::function<bool(const QString& target)>;

    // Entries without an alternative are left out.
    MetafileSequence(QString path, const QList<MetafileEntry>& entries, TargetCheck canLoad);

    // The metafile's own path.
    const QString& path() const { return m_path; }

    // A new pass from the first alternative of the first entry.
    Step start();
    // The target last loaded could not be played, after openMs of trying: the
    // entry's next alternative, else the next entry; once the failing targets
    // of this pass have taken metafile::kMaxFailingOpenMs in all, the failure.
    Step targetFailed(qint64 openMs = 0);
    // The target last loaded was heard to its end: the next entry.
    Step targetPlayedToEnd();

private:
    // The first target from the current place on that may be loaded; once none
    // is left, the end when something of this pass was heard, else the failure.
    Step nextLoadable();
    void skipAlternative();

    QString m_path;
    QList<QStringList> m_entries;
    TargetCheck m_canLoad;
    qsizetype m_entry = 0;
    qsizetype m_alternative = 0;
    bool m_playedAny = false;
    qint64 m_failingMs = 0;  // spent on targets that failed in this pass
};

} // namespace kinoru
