#include "TrackIdList.h"

#include <algorithm>

namespace kinoru {

std::vector<TrackIdList::Edit> TrackIdList::follow(std::span<const QString> paths)
{
    std::vector<Edit> edits;
    const size_t oldCount = m_paths.size();
    const size_t newCount = paths.size();
    if (newCount == 0) {
        if (oldCount > 0)
            edits.push_back({Edit::Kind::Replaced});
        m_ids.clear();
        m_paths.clear();
        return edits;
    }

    size_t prefix = 0;
    // An addition appends: the entries before it stand where they stood, so a
    // folder of thousands is followed at the cost of what it adds.
    if (newCount > oldCount && (oldCount == 0 || paths[oldCount - 1] == m_paths[oldCount - 1]))
        prefix = oldCount;
    else
        while (prefix < oldCount && prefix < newCount && paths[prefix] == m_paths[prefix])
            ++prefix;
    size_t suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix
           && paths[newCount - 1 - suffix] == m_paths[oldCount - 1 - suffix])
        ++suffix;

    // Between the kept front and the kept back: old entries went, new ones came.
    for (size_t i = prefix; i < oldCount - suffix; ++i)
        edits.push_back({Edit::Kind::Removed, m_ids[i]});
    m_ids.erase(m_ids.begin() + qsizetype(prefix), m_ids.begin() + qsizetype(oldCount - suffix));
    m_paths.erase(m_paths.begin() + qsizetype(prefix), m_paths.begin() + qsizetype(oldCount - suffix));
    for (size_t i = prefix; i < newCount - suffix; ++i) {
        const quint64 id = m_nextId++;
        edits.push_back({Edit::Kind::Added, id, i == 0 ? 0 : m_ids[i - 1]});
        m_ids.insert(m_ids.begin() + qsizetype(i), id);
        m_paths.insert(m_paths.begin() + qsizetype(i), paths[i]);
    }
    return edits;
}

quint64 TrackIdList::idAt(qint32 index) const
{
    return index >= 0 && index < size() ? m_ids[size_t(index)] : 0;
}

qint32 TrackIdList::indexOf(quint64 id) const
{
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : qint32(it - m_ids.begin());
}

} // namespace kinoru
