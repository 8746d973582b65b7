#include "MpvRenderView.h"

#include "engine/MpvApi.h"
#include "engine/MpvErrorText.h"

#include <QPainter>
#include <QPaintEvent>
#include <cstdlib>
#include <utility>

namespace kinoru {

namespace {

// QImage::Format_ARGB32_Premultiplied is 0xAARRGGBB in native order: B, G, R,
// A in memory, as libmpv's "bgra". libmpv writes 0xff as the alpha of the
// picture (its "bgr0" leaves 0 there, which a compositor that blends shows as
// see-through) and clears the margins around it to 0, transparent black.
constexpr char kPixelFormat[] = "bgra";
constexpr QImage::Format kImageFormat = QImage::Format_ARGB32_Premultiplied;
constexpr size_t kLineAlignment = 64;
// Well below libmpv's own wait for a frame to be taken (0.2 s).
constexpr int kUnpaintedFrameMs = 100;

} // namespace

MpvRenderView::MpvRenderView(mpv_handle* mpv, QWidget* parent) : QWidget(parent), m_mpv(mpv)
{
    // Clicks and keys belong to the widgets around the picture: the picture
    // never takes the focus, and the mouse passes through it to its parent.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every paint fills the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_unpainted.setSingleShot(true);
    m_unpainted.setInterval(kUnpaintedFrameMs);
    connect(&m_unpainted, &QTimer::timeout, this, &MpvRenderView::takePendingFrame);

    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = mpvApi().render_context_create(&m_render, m_mpv, params);
    if (rc < 0) {
        m_render = nullptr;
        const QString message = QStringLiteral("映像を表示する準備ができませんでした: %1").arg(mpvErrorText(rc));
        // Told once the owner has connected to the signals.
        QMetaObject::invokeMethod(this, [this, message] { emit renderFailed(message); }, Qt::QueuedConnection);
        return;
    }
    mpvApi().render_context_set_update_callback(m_render, &MpvRenderView::onUpdateCallback, this);
    QMetaObject::invokeMethod(this, &MpvRenderView::ready, Qt::QueuedConnection);
}

MpvRenderView::~MpvRenderView()
{
    freeRenderContext();
}

void MpvRenderView::onUpdateCallback(void* self)
{
    // Called on libmpv's threads: post, and do nothing else.
    QMetaObject::invokeMethod(static_cast<MpvRenderView*>(self), &MpvRenderView::onMpvUpdate, Qt::QueuedConnection);
}

void MpvRenderView::freeRenderContext()
{
    if (!m_render)
        return;
    // Stops the update callback before the context goes.
    mpvApi().render_context_set_update_callback(m_render, nullptr, nullptr);
    takePendingFrame();
    mpvApi().render_context_free(m_render);
    m_render = nullptr;
}

void MpvRenderView::takePendingFrame()
{
    // A frame libmpv still waits to hand over would hold it up until its own
    // time-out (0.2 s): it is taken without being drawn, and reported as shown,
    // since libmpv waits for that as well.
    if (!m_render)
        return;
    // A frame painted last whose swap was not reported yet (the event loop
    // ended before the report's turn came) holds libmpv just as long.
    if (std::exchange(m_swapReportDue, false))
        mpvApi().render_context_report_swap(m_render);
    if (!(mpvApi().render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
        return;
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
    return isVisible() && !window()->isMinimized();
}

void MpvRenderView::onMpvUpdate()
{
    if (!m_render)
        return;
    if (mpvApi().render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) {
        m_frameWaiting = true;
        if (paintable()) {
            update();
            if (!m_unpainted.isActive())
                m_unpainted.start();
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

QImage MpvRenderView::alignedImage(const QSize& pixels)
{
    const size_t stride = (size_t(pixels.width()) * 4 + kLineAlignment - 1) / kLineAlignment * kLineAlignment;
    void* data = std::aligned_alloc(kLineAlignment, stride * size_t(pixels.height()));
    if (!data)
        return {};
    return QImage(static_cast<uchar*>(data), pixels.width(), pixels.height(), qsizetype(stride),
                  kImageFormat, [](void* bytes) { std::free(bytes); }, data);
}

void MpvRenderView::drawPicture(QImage& target)
{
    if (m_render) {
        int size[] = {target.width(), target.height()};
        size_t stride = size_t(target.bytesPerLine());
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, size},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(kPixelFormat)},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, target.bits()},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        // Rendered even while the idle picture is shown: libmpv waits for each
        // frame to be taken, and playback would stall otherwise.
        mpvApi().render_context_render(m_render, params);
    }
    if (!m_render || !m_showingVideo)
        target.fill(Qt::black);
}

void MpvRenderView::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (pixels.isEmpty())
        return;
    if (m_picture.size() != pixels)
        m_picture = alignedImage(pixels);
    if (m_picture.isNull())
        return;
    drawPicture(m_picture);
    m_unpainted.stop();
    m_picture.setDevicePixelRatio(ratio);
    // The margins are transparent in the image: black goes under them, so that
    // every pixel of the window's buffer is opaque, as the compositor reads it.
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(event->rect(), m_picture, QRectF(QPointF(event->rect().topLeft()) * ratio,
                                                        QSizeF(event->rect().size()) * ratio));
    if (m_render)
        m_swapReportDue = true;
    const bool drewFrame = m_render && m_showingVideo && m_frameWaiting;
    m_frameWaiting = false;
    if (drewFrame)
        emit frameDrawn();
    // The window's backing store reaches the screen right after the paints of
    // this pass, before the event loop runs again.
    QMetaObject::invokeMethod(this, &MpvRenderView::onPainted, Qt::QueuedConnection);
}

void MpvRenderView::onPainted()
{
    if (m_render && m_swapReportDue)
        mpvApi().render_context_report_swap(m_render);
    m_swapReportDue = false;
    emit frameSwapped();
}

QImage MpvRenderView::grabFramebuffer()
{
    const qreal ratio = devicePixelRatioF();
    QImage picture(QSize(qRound(width() * ratio), qRound(height() * ratio)), kImageFormat);
    if (picture.isNull())
        return picture;
    drawPicture(picture);
    // As the widget shows it: the margins black and opaque.
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace kinoru
