/*
 * Tracks the marked slot apart from whether a file is held; slot changes go through set, which
 * runs the handler only when the number differs.
 */
#include "PlayingEntry.h"

#include "PlaylistStore.h"

namespace kinoru {

void PlayingEntry::givenCurrent()
{
    const qint32 now = m_store.lngNowIndex;
    const bool holdsFile = now >= 1 && now <= m_store.lngFileCount && !m_store.strFiles[size_t(now)].isEmpty();
    m_holdsFile = holdsFile;
    set(holdsFile ? now : 0);
}

void PlayingEntry::removed(qint32 slot)
{
    // With the mark at 5, removing slot 3 makes it 4; removing slot 7 leaves it.
    if (slot == m_slot)
        set(0);  // the file plays on, but no line holds it any more
    else if (slot < m_slot)
        set(m_slot - 1);
}

void PlayingEntry::cleared()
{
    set(0);
}

void PlayingEntry::released()
{
    // Set before the slot, so a handler that reads holdsFile sees the new state.
    m_holdsFile = false;
    set(0);
}

void PlayingEntry::set(qint32 slot)
{
    if (slot == m_slot)
        return;
    m_slot = slot;
    if (m_changed)
        m_changed(slot);
}

} // namespace kinoru
