#include "PlayingEntryFollower.h"

#include "playlist/PlaylistModel.h"

#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>

namespace kinoru {

PlayingEntryFollower::PlayingEntryFollower(QListView& list, PlaylistModel& model,
                                           std::chrono::milliseconds userScrollHold)
    : m_list(list), m_model(model), m_userScrollHold(userScrollHold)
{
    // The scroll bar's own actions are the user's: its arrows, its page areas,
    // a drag of its slider, the mouse wheel over the list.
    connect(m_list.verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { userScrolled(); });
    // Moving through the list with the keyboard scrolls it too, and so does
    // the wheel over the lines, whatever the scroll bar then reports.
    m_list.installEventFilter(this);
    m_list.viewport()->installEventFilter(this);
}

bool PlayingEntryFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list.viewport() && event->type() == QEvent::Wheel)
        userScrolled();
    if (watched == &m_list && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            userScrolled();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PlayingEntryFollower::follow(qint32 slot)
{
    if (slot < 1)
        return;
    if (m_sinceUserScroll.isValid() && !m_sinceUserScroll.hasExpired(m_userScrollHold.count()))
        return;
    // After the list has taken the edits of this turn, so that the line exists.
    QMetaObject::invokeMethod(this, [this, slot] { scrollToMark(slot); }, Qt::QueuedConnection);
}

void PlayingEntryFollower::scrollToMark(qint32 slot)
{
    // The mark may have moved on or gone meanwhile.
    if (slot != m_model.currentEntry() || slot > m_model.rowCount())
        return;
    m_list.scrollTo(m_model.index(slot - 1), QAbstractItemView::EnsureVisible);
}

} // namespace kinoru
