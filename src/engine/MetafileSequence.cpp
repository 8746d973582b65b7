/*
 * Walks a metafile with a two-part cursor, m_entry and m_alternative, that stays on the target
 * last handed out until its outcome is reported. start() must come first in each pass, as it
 * clears the cursor and the pass's totals. The outcome methods move the cursor and leave the
 * choice of the next step to nextLoadable(), unless failing opens have used up their time.
 */
#include "MetafileSequence.h"

#include "media/MetafileBudget.h"

#include <QFileInfo>
#include <algorithm>

namespace kinoru {

MetafileSequence::MetafileSequence(QString path, const QList<MetafileEntry>& entries, TargetCheck canLoad)
    : m_path(std::move(path)), m_canLoad(std::move(canLoad))
{
    for (const MetafileEntry& entry : entries) {
        // With empty entries dropped, nextLoadable() can index alternative 0 of an entry without a
        // check.
        if (!entry.alternatives.isEmpty())
            m_entries.append(entry.alternatives);
    }
}

MetafileSequence::Step MetafileSequence::start()
{
    m_entry = 0;
    m_alternative = 0;
    m_playedAny = false;
    m_failingMs = 0;
    return nextLoadable();
}

MetafileSequence::Step MetafileSequence::targetFailed(qint64 openMs)
{
    m_failingMs += std::max<qint64>(0, openMs);
    if (m_failingMs > metafile::kMaxFailingOpenMs) {
        // Moving past the last entry keeps later calls from loading anything more in this pass.
        m_entry = m_entries.size();
        return {Step::Kind::Failed, {},
                QStringLiteral("「%1」の開けない項目に合わせて %2 秒以上かかったため、再生を止めました。")
                    .arg(QFileInfo(m_path).fileName())
                    .arg(metafile::kMaxFailingOpenMs / 1000)};
    }
    skipAlternative();
    return nextLoadable();
}

MetafileSequence::Step MetafileSequence::targetPlayedToEnd()
{
    if (m_entry < m_entries.size()) {
        m_playedAny = true;
        ++m_entry;
        m_alternative = 0;
    }
    return nextLoadable();
}

void MetafileSequence::skipAlternative()
{
    if (m_entry >= m_entries.size())
        return;
    // With two alternatives, index 0 becomes 1 and stays in the entry; 1 becomes 2, so the next
    // entry starts at 0.
    if (++m_alternative < m_entries[m_entry].size())
        return;
    ++m_entry;
    m_alternative = 0;
}

MetafileSequence::Step MetafileSequence::nextLoadable()
{
    for (; m_entry < m_entries.size(); skipAlternative()) {
        const QString& target = m_entries[m_entry][m_alternative];
        if (m_canLoad(target))
            return {Step::Kind::Load, target, {}};
    }
    if (m_playedAny)
        return {Step::Kind::Ended, {}, {}};
    return {Step::Kind::Failed, {},
            QStringLiteral("「%1」には再生できる項目がありませんでした。").arg(QFileInfo(m_path).fileName())};
}

} // namespace kinoru
