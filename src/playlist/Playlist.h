#pragma once
// The operations that edit and show the playlist store. Every edit ends with
// ListRefresh, which clears the list and hands it every line of the store.
#include <QString>
#include <functional>

namespace kinoru {

struct PlaylistStore;
class ListView;

class Playlist {
public:
    Playlist(PlaylistStore& store, ListView& list);

    // Appends a path. On a full playlist the store stays exactly as it was and
    // false is given, so an import can count what it could not add.
    bool ListAdd(const QString& path);
    // Removes the entry whose line is selected; with no line selected, nothing changes.
    void ListRemove();
    void ListClear();
    void ListRefresh();

    // Run after every edit of the store (an addition, a removal, the clearing).
    using EditedHandler = std::function<void()>;
    void setEditedHandler(EditedHandler handler) { m_edited = std::move(handler); }
    // Run by ListRemove with the slot its entry held (the entries behind it have
    // moved up a slot), and by ListClear; before the edited handler.
    using RemovedHandler = std::function<void(qint32 slot)>;
    void setRemovedHandler(RemovedHandler handler) { m_removed = std::move(handler); }
    void setClearedHandler(EditedHandler handler) { m_cleared = std::move(handler); }

    PlaylistStore& store() { return m_store; }
    const PlaylistStore& store() const { return m_store; }

private:
    void edited();

    PlaylistStore& m_store;
    ListView& m_list;
    EditedHandler m_edited;
    RemovedHandler m_removed;
    EditedHandler m_cleared;
};

} // namespace kinoru
