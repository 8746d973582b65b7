#include "MpvRenderView.h"

#include "MpvApi.h"
#include "MpvErrorText.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace kinoru {

MpvRenderView::MpvRenderView(mpv_handle* mpv, QWidget* parent) : QOpenGLWidget(parent), m_mpv(mpv)
{
    // Clicks and keys belong to the widgets around the picture: the picture
    // never takes the focus, and the mouse passes through it to its parent.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every paint fills the whole widget.
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_render)
            mpvApi().render_context_report_swap(m_render);
    });
}

MpvRenderView::~MpvRenderView()
{
    freeRenderContext();
}

void* MpvRenderView::getProcAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

void MpvRenderView::onUpdateCallback(void* self)
{
    // Called on libmpv's threads: post, and do nothing else.
    QMetaObject::invokeMethod(static_cast<MpvRenderView*>(self), &MpvRenderView::onMpvUpdate, Qt::QueuedConnection);
}

void MpvRenderView::initializeGL()
{
    // A new GL context (the widget moved to another top-level window) needs a
    // new render context: the old one went with the old GL context.
    freeRenderContext();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvRenderView::freeRenderContext,
            Qt::UniqueConnection);
    mpv_opengl_init_params glInit{&MpvRenderView::getProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = mpvApi().render_context_create(&m_render, m_mpv, params);
    if (rc < 0) {
        m_render = nullptr;
        emit renderFailed(QStringLiteral("映像を表示する準備ができませんでした: %1").arg(mpvErrorText(rc)));
        return;
    }
    mpvApi().render_context_set_update_callback(m_render, &MpvRenderView::onUpdateCallback, this);
    emit ready();
}

void MpvRenderView::freeRenderContext()
{
    if (!m_render)
        return;
    makeCurrent();
    // Stops the update callback before the context goes.
    mpvApi().render_context_set_update_callback(m_render, nullptr, nullptr);
    takePendingFrame();
    mpvApi().render_context_free(m_render);
    m_render = nullptr;
    doneCurrent();
}

void MpvRenderView::takePendingFrame()
{
    // A frame libmpv still waits to hand over would hold it up until its own
    // time-out (0.2 s): it is taken without being drawn, and reported as shown,
    // since libmpv waits for that as well.
    if (!m_render || !(mpvApi().render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
        return;
    makeCurrent();
    int skip = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpvApi().render_context_render(m_render, params);
    mpvApi().render_context_report_swap(m_render);
}

bool MpvRenderView::paintable() const
{
    return isVisible() && window()->isVisible() && !window()->isMinimized();
}

void MpvRenderView::onMpvUpdate()
{
    if (!m_render)
        return;
    if (mpvApi().render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) {
        m_frameWaiting = true;
        if (paintable()) {
            update();
            return;
        }
        // A hidden widget is never painted, and libmpv holds up playing until
        // each frame is taken (up to 0.2 s a frame): the first picture of a
        // file comes while the widget is still hidden, and it is shown only
        // once libmpv reports the picture's output, after the frame. So the
        // frame is taken now, and the next paint draws it.
        takePendingFrame();
    }
}

void MpvRenderView::setShowingVideo(bool showing)
{
    if (m_showingVideo == showing)
        return;
    m_showingVideo = showing;
    update();
}

void MpvRenderView::paintGL()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    const GLuint framebuffer = defaultFramebufferObject();
    if (m_render) {
        mpv_opengl_fbo fbo{int(framebuffer), pixels.width(), pixels.height(), 0};
        // Shown as a window's own framebuffer is: bottom row first.
        int flipY = 1;
        // Draw what is due and return: waiting here for a frame's display time
        // would hold up the whole window, and the event that gives the next file.
        int blockForTargetTime = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        // Rendered even while the idle picture is shown: libmpv waits for each
        // frame to be taken, and playback would stall otherwise.
        mpvApi().render_context_render(m_render, params);
    }
    if (!m_render || !m_showingVideo) {
        QOpenGLFunctions* gl = context()->functions();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl->glViewport(0, 0, pixels.width(), pixels.height());
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        m_frameWaiting = false;
        return;
    }
    if (m_frameWaiting) {
        m_frameWaiting = false;
        emit frameDrawn();
    }
}

} // namespace kinoru
