/*
 * A label that flash() fills, places and shows, and that a single-shot timer hides again.
 */
#include "PictureOsd.h"

namespace kinoru {

namespace {

constexpr int kMargin = 16;

} // namespace

PictureOsd::PictureOsd(QWidget* pictureArea) : QLabel(pictureArea)
{
    setObjectName(QStringLiteral("pictureOsd"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; padding: 6px 12px;"
                                 " border-radius: 4px; font-size: 16pt; }"));
    // Hidden explicitly, so that showing the parent does not show an empty label with it.
    hide();
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kShownMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void PictureOsd::flash(const QString& text)
{
    setText(text);
    adjustSize();
    move(kMargin, kMargin);
    show();
    // Above the picture and the message, which the player restacks as it goes.
    raise();
    // Starting a running timer restarts it, so a second flash after 1000 ms stays its full 1200
    // ms.
    m_hideTimer.start();
}

QString PictureOsd::shownText() const
{
    // Hiding keeps the label's text, so visibility decides.
    return isVisible() ? text() : QString();
}

} // namespace kinoru
