#pragma once
// Draws the lines of List1: the current entry with a play symbol and in bold,
// its text as every other line's; the whole line as a tooltip only where the
// list is too narrow to show it.
#include <QStyledItemDelegate>

namespace kinoru {

class PlaylistDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace kinoru
