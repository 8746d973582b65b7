#pragma once
// What the playlist store needs of a list: four members named as the list box's.
// Lines stay in the order appended; at most one line is selected.
#include <QStringView>
#include <QtGlobal>

namespace kinoru {

class ListView {
public:
    virtual ~ListView() = default;
    // Removes every line; afterwards no line is selected.
    virtual void Clear() = 0;
    // Appends a line at the end. The text is copied; the caller may reuse its buffer.
    virtual void AddItem(QStringView text) = 0;
    virtual qint16 ListCount() const = 0;
    // The selected line counted from 0, or -1 when none is selected.
    virtual qint16 ListIndex() const = 0;
};

} // namespace kinoru
