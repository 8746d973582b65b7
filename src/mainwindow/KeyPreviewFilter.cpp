#include "KeyPreviewFilter.h"

#include "CommandDispatcher.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kinoru {

namespace {

qint16 virtualKeyCode(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Escape)
        return kKeyEscape;
    // Letters and digits have the same codes as their upper-case characters.
    return (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_Z) ? qint16(key.key()) : 0;
}

qint16 shiftState(Qt::KeyboardModifiers modifiers)
{
    qint16 state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= 1;
    if (modifiers & Qt::ControlModifier)
        state |= 2;
    if (modifiers & Qt::AltModifier)
        state |= 4;
    return state;
}

} // namespace

KeyPreviewFilter::KeyPreviewFilter(QWidget& window) : m_window(window)
{
    qApp->installEventFilter(this);
}

KeyPreviewFilter::~KeyPreviewFilter()
{
    qApp->removeEventFilter(this);
}

bool KeyPreviewFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The banner's line edit would otherwise take Ctrl+A, Ctrl+C, Ctrl+U, Ctrl+V.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isInWindow(watched) && m_menuShortcuts.contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && isKeyFirstArrival(m_window, watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        emit keyDown(virtualKeyCode(*key), shiftState(key->modifiers()));
    }
    return false;
}

bool KeyPreviewFilter::isInWindow(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == &m_window;
}

bool isKeyFirstArrival(const QWidget& window, QObject* watched)
{
    // Looked at where it first arrives. A key forwarded to the window itself (by
    // the full-screen picture, which has the focus in its own window) counts too.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &window)
        return false;
    QWidget* focus = QApplication::focusWidget();
    return watched == focus || (watched == &window && (!focus || focus->window() != &window));
}

} // namespace kinoru
