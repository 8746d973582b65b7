/*
 * Watches every event of the application and turns key presses that pass the window's
 * first-arrival test into signals. act decides by key, modifiers and focus; its result becomes the
 * filter's, so true ends delivery and false lets the press go on to the focused control.
 */
#include "PlayerKeysFilter.h"

#include "KeyPreviewFilter.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace kinoru {

PlayerKeysFilter::PlayerKeysFilter(QWidget& window) : m_window(window)
{
    qApp->installEventFilter(this);
}

PlayerKeysFilter::~PlayerKeysFilter()
{
    qApp->removeEventFilter(this);
}

bool PlayerKeysFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The type test stands first because the cast to QKeyEvent below holds only for key events.
    if (event->type() != QEvent::KeyPress || !isKeyFirstArrival(m_window, watched))
        return false;
    return act(*static_cast<QKeyEvent*>(event));
}

bool PlayerKeysFilter::act(const QKeyEvent& key)
{
    // The media keys, whatever the focus and the modifiers.
    switch (key.key()) {
    case Qt::Key_MediaTogglePlayPause: emit togglePauseRequested(); return true;
    case Qt::Key_MediaPlay: emit playRequested(); return true;
    case Qt::Key_MediaPause: emit pauseRequested(); return true;
    case Qt::Key_MediaStop: emit stopRequested(); return true;
    case Qt::Key_MediaNext: emit nextRequested(); return true;
    case Qt::Key_MediaPrevious: emit previousRequested(); return true;
    default: break;
    }
    // The plain keys, unmodified, and never from the banner: it is typed in.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    // Null when no widget has the focus: both casts below then give null, and Space and the arrows
    // act.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus))
        return false;
    if (key.key() == Qt::Key_Space) {
        emit togglePauseRequested();
        return true;
    }
    if (key.key() != Qt::Key_Left && key.key() != Qt::Key_Right)
        return false;
    if (qobject_cast<QAbstractSlider*>(focus))
        return false;  // the position bar's and the volume's own steps
    // Left emits -5.0 and Right 5.0.
    emit seekRequested(key.key() == Qt::Key_Left ? -kSeekStepSeconds : kSeekStepSeconds);
    return true;
}

} // namespace kinoru
