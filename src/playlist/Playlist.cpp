#include "Playlist.h"

#include "ListView.h"
#include "PlaylistLines.h"
#include "PlaylistStore.h"

#include <algorithm>

namespace kinoru {

Playlist::Playlist(PlaylistStore& store, ListView& list) : m_store(store), m_list(list)
{
}

bool Playlist::ListAdd(const QString& path)
{
    if (m_store.lngFileCount >= kPlaylistCapacity)
        return false;
    m_store.strFiles[m_store.lngFileCount + 1] = path;
    ++m_store.lngFileCount;
    ListRefresh();
    edited();
    return true;
}

void Playlist::ListRemove()
{
    const qint32 p = m_list.ListIndex() + 1;
    // No line selected (or one outside the entries): removal has nothing to act on,
    // and starting at slot 0 would break the store's rules.
    if (p < 1 || p > m_store.lngFileCount)
        return;
    for (qint32 s = p; s <= m_store.lngFileCount - 1; ++s)
        m_store.strFiles[s] = m_store.strFiles[s + 1];
    m_store.strFiles[m_store.lngFileCount].clear();
    --m_store.lngFileCount;
    ListRefresh();
    if (m_removed)
        m_removed(p);
    edited();
}

void Playlist::ListClear()
{
    // After every edit the list shows exactly the entries, so k is the count;
    // taking the larger of the two keeps every slot above the count empty regardless.
    const qint32 k = std::max<qint32>(m_list.ListCount(), m_store.lngFileCount);
    for (qint32 s = 1; s <= k + 1 && s <= kPlaylistCapacity; ++s)
        m_store.strFiles[s].clear();
    m_store.lngFileCount = 0;
    ListRefresh();
    if (m_cleared)
        m_cleared();
    edited();
}

void Playlist::edited()
{
    if (m_edited)
        m_edited();
}

void Playlist::ListRefresh()
{
    m_list.Clear();
    // The list gets every line of the store at once, and forms each when it is read.
    m_list.AddItem(PlaylistLines(m_store, m_store.lngFileCount));
}

} // namespace kinoru
