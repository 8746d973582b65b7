#include "KeyPreviewFilter.h"

#include "CommandDispatcher.h"
#include "KeyTable.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace kinoru {

namespace {

qint16 virtualKeyCode(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default: break;
    }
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

KeyPreviewFilter::KeyPreviewFilter(QWidget& window, const QWidget& list) : m_window(window), m_list(list)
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
        // The window's KeyDown handler first, whatever the key; then the key table.
        emit keyDown(virtualKeyCode(*key), shiftState(key->modifiers()));
        if (const KeyBinding* binding = decideKey(key->key(), key->modifiers(), focusNow())) {
            emit keyCommand(binding->operation, binding->seconds);
            return true;  // taken: the control with the focus does not act on it too
        }
    }
    return false;
}

// The widget a key is for: the application's focus widget, or, while no window
// is active (a Wayland compositor activates a window when it will), the
// window's own focus widget, where Qt delivers its keys meanwhile (they reach
// the filter as they pass up to the window).
static QWidget* keyTarget(const QWidget& window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : window.focusWidget();
}

KeyFocus KeyPreviewFilter::focusNow() const
{
    QWidget* focus = keyTarget(m_window);
    if (!focus || focus->window() != &m_window)
        return KeyFocus::Elsewhere;
    if (focus == &m_list)
        return KeyFocus::List;
    if (qobject_cast<QLineEdit*>(focus))
        return KeyFocus::TextEntry;
    if (qobject_cast<QAbstractSlider*>(focus))
        return KeyFocus::Slider;
    return KeyFocus::Elsewhere;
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
