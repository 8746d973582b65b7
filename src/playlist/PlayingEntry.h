#pragma once
// The line whose file the player holds: the list's play mark. It is the entry
// navigation last gave the player, followed through the edits of the list: a
// removal before it moves it up with its entry, and removing that entry,
// clearing the list or closing the file leaves no line marked; the file given
// is still held after its line went, until the player lets it go. It is
// separate from lngNowIndex, which stays a slot number that edits do not move.
#include <QtGlobal>
#include <functional>

namespace kinoru {

struct PlaylistStore;

class PlayingEntry {
public:
    // Told the new slot (0 for none) whenever it changes.
    using ChangedHandler = std::function<void(qint32 slot)>;

    explicit PlayingEntry(const PlaylistStore& store) : m_store(store) {}

    // The slot of the marked line, 0 for none.
    qint32 slot() const { return m_slot; }
    // The player holds a file given from the list: the marked line's, or one
    // whose line has since been removed (slot 0 then) and plays on.
    bool holdsFile() const { return m_holdsFile; }

    // Navigation has given the player the current entry (lngNowIndex); an empty
    // slot gives the player nothing to hold.
    void givenCurrent();
    // The entry in this slot has left the list; those behind it moved up a slot.
    void removed(qint32 slot);
    // Every entry has left the list.
    void cleared();
    // The player has let its file go.
    void released();

    void setChangedHandler(ChangedHandler handler) { m_changed = std::move(handler); }

private:
    void set(qint32 slot);

    const PlaylistStore& m_store;
    qint32 m_slot = 0;
    bool m_holdsFile = false;
    ChangedHandler m_changed;
};

} // namespace kinoru
