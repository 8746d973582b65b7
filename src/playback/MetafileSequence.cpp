/*
 * Keeps a cursor of entry and alternative over the metafile's targets: start() puts it at the
 * front, the two reporting methods move it, and nextLoadable() leaves it on the target it returns,
 * so a report applies to the target handed out last.
 */
#include "MetafileSequence.h"

#include <QFileInfo>

namespace kinoru {

MetafileSequence::MetafileSequence(QString path, const QList<MetafileEntry>& entries, TargetCheck canLoad)
    : m_path(std::move(path)), m_canLoad(std::move(canLoad))
{
    for (const MetafileEntry& entry : entries) {
        // With empty entries gone, index 0 is valid in each kept entry, which nextLoadable()
        // relies on.
        if (!entry.alternatives.isEmpty())
            m_entries.append(entry.alternatives);
    }
}

MetafileSequence::Step MetafileSequence::start()
{
    m_entry = 0;
    m_alternative = 0;
    m_playedAny = false;
    return nextLoadable();
}

MetafileSequence::Step MetafileSequence::targetFailed()
{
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
    // With two alternatives, 0 becomes 1 and the entry stays; the next call reaches 2 and moves
    // on.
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
