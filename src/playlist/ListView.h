#pragma once
// What the playlist store needs of a list: four members named as the list box's.
// Lines stay in the order appended; at most one line is selected.
#include <QtGlobal>

namespace kinoru {

class PlaylistLines;

class ListView {
public:
    virtual ~ListView() = default;
    // Removes every line; afterwards no line is selected.
    virtual void Clear() = 0;
    // Appends the playlist's lines 1 to lines.count() to the cleared list. A list
    // may form each line only when it is read, from the store behind `lines`,
    // which keeps those entries until the next Clear.
    virtual void AddItem(const PlaylistLines& lines) = 0;
    virtual qint16 ListCount() const = 0;
    // The selected line counted from 0, or -1 when none is selected.
    virtual qint16 ListIndex() const = 0;
};

} // namespace kinoru
