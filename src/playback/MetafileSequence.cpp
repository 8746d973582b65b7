#include "MetafileSequence.h"

namespace kinoru {

MetafileSequence::MetafileSequence(const QList<MetafileEntry>& entries)
{
    for (const MetafileEntry& entry : entries) {
        if (!entry.alternatives.isEmpty())
            m_entries.append(entry.alternatives);
    }
}

QString MetafileSequence::current() const
{
    return isOver() ? QString() : m_entries[m_entry][m_alternative];
}

void MetafileSequence::failed()
{
    if (isOver())
        return;
    if (++m_alternative < m_entries[m_entry].size())
        return;
    ++m_entry;
    m_alternative = 0;
}

void MetafileSequence::playedToEnd()
{
    if (isOver())
        return;
    m_playedAny = true;
    ++m_entry;
    m_alternative = 0;
}

void MetafileSequence::restart()
{
    m_entry = 0;
    m_alternative = 0;
    m_playedAny = false;
}

} // namespace kinoru
