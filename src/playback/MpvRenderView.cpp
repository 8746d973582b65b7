#include "MpvRenderView.h"

#include "MpvRenderWindow.h"

#include <QVBoxLayout>

namespace kinoru {

MpvRenderView::MpvRenderView(mpv_handle* mpv, QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_window = new MpvRenderWindow(mpv);
    // The container owns the window from here on.
    QWidget* container = QWidget::createWindowContainer(m_window, this);
    container->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container);

    connect(m_window, &MpvRenderWindow::ready, this, &MpvRenderView::ready);
    connect(m_window, &MpvRenderWindow::renderFailed, this, &MpvRenderView::renderFailed);
    connect(m_window, &MpvRenderWindow::frameDrawn, this, &MpvRenderView::frameDrawn);
    connect(m_window, &MpvRenderWindow::frameSwapped, this, &MpvRenderView::frameSwapped);
}

MpvRenderView::~MpvRenderView() = default;

bool MpvRenderView::isReady() const
{
    return m_window && m_window->isReady();
}

void MpvRenderView::setShowingVideo(bool showing)
{
    if (m_window)
        m_window->setShowingVideo(showing);
}

void MpvRenderView::takePendingFrame()
{
    if (m_window)
        m_window->takePendingFrame();
}

QImage MpvRenderView::grabFramebuffer()
{
    return m_window ? m_window->grabPicture() : QImage();
}

} // namespace kinoru
