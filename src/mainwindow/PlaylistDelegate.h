#pragma once
// Draws the lines of List1: the current entry with a play symbol and in bold,
// its text as every other line's; the whole line as a tooltip only where the
// list is too narrow to show it. The mark never changes a row's height: the
// list lays out every row by the size of one (it samples the last), so a taller
// marked row would move every line. The mark is drawn at the screen's device
// pixel ratio, on whole device pixels.
#include <QIcon>
#include <QStyledItemDelegate>

namespace kinoru {

class PlaylistDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PlaylistDelegate(QObject* parent = nullptr);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QIcon m_playMark;
};

} // namespace kinoru
