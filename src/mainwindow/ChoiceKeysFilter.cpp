/*
 * Sees the application's events before their receivers do and turns certain key presses in one
 * window into signals. eventFilter picks out a press on its first arrival; act checks modifiers
 * and focus, then maps the key. Returning true from act ends the event there.
 */
#include "ChoiceKeysFilter.h"

#include "KeyPreviewFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace kinoru {

ChoiceKeysFilter::ChoiceKeysFilter(QWidget& window) : m_window(window)
{
    qApp->installEventFilter(this);
}

ChoiceKeysFilter::~ChoiceKeysFilter()
{
    qApp->removeEventFilter(this);
}

bool ChoiceKeysFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isKeyFirstArrival(m_window, watched))
        return false;
    return act(*static_cast<QKeyEvent*>(event));
}

bool ChoiceKeysFilter::act(const QKeyEvent& key)
{
    // Shift and the number pad's own flag are masked out; Ctrl+A leaves a bit over and passes
    // through untouched.
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        return false;
    switch (key.key()) {
    case Qt::Key_NumberSign:
    case Qt::Key_A: emit nextAudioTrackRequested(); return true;
    case Qt::Key_J:
    case Qt::Key_V: emit nextSubtitleTrackRequested(); return true;
    case Qt::Key_BracketLeft: emit speedStepRequested(-1); return true;
    case Qt::Key_BracketRight: emit speedStepRequested(1); return true;
    case Qt::Key_Backspace: emit normalSpeedRequested(); return true;
    default: return false;
    }
}

} // namespace kinoru
