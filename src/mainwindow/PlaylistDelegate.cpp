#include "PlaylistDelegate.h"

#include "Pictures.h"
#include "playlist/PlaylistModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace kinoru {

PlaylistDelegate::PlaylistDelegate(QObject* parent) : QStyledItemDelegate(parent), m_playMark(toolbarIcon(u"play"))
{
}

void PlaylistDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(PlaylistModel::kCurrentRole).toBool())
        return;
    option->font.setBold(true);
    // Within the text's own height, so that the row needs no more room.
    const int side = option->fontMetrics.height() - 2;
    option->icon = m_playMark;
    option->decorationSize = QSize(side, side);
    option->features |= QStyleOptionViewItem::HasDecoration;
}

QSize PlaylistDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // As wide as the line is drawn, as high as a line without the mark.
    QStyleOptionViewItem plain = option;
    QStyledItemDelegate::initStyleOption(&plain, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int plainHeight = style->sizeFromContents(QStyle::CT_ItemViewItem, &plain, QSize(), widget).height();
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), plainHeight);
}

bool PlaylistDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The line's own width as drawn, against the room the row has in sight.
    QStyleOptionViewItem drawn = option;
    initStyleOption(&drawn, index);
    const int room = view->viewport()->width() - option.rect.left();
    if (sizeHint(drawn, index).width() <= room) {
        QToolTip::hideText();
        return true;  // shown whole: no tooltip
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace kinoru
