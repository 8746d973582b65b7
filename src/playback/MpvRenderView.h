#pragma once
// The picture's place among the widgets: libmpv draws each frame through its
// render API into an image in memory, and the widget paints that image like
// any other widget. The whole window is one surface, composed by Qt's raster
// engine: the logo, the message and the controls may stand over the picture,
// every window system (X11, Wayland) shows the same window, and no OpenGL
// driver is loaded or composed with the widgets.
#include <QImage>
#include <QTimer>
#include <QWidget>

struct mpv_handle;
struct mpv_render_context;

namespace kinoru {

class MpvRenderView : public QWidget {
    Q_OBJECT
public:
    explicit MpvRenderView(mpv_handle* mpv, QWidget* parent = nullptr);
    ~MpvRenderView() override;

    // True once libmpv can draw here; files must not be loaded before, or libmpv
    // finds no video output and plays the sound alone.
    bool isReady() const { return m_render != nullptr; }
    // While false the surface shows the idle picture (plain black), whatever libmpv holds.
    void setShowingVideo(bool showing);
    // The picture as it is now, in device pixels.
    QImage grabFramebuffer();
    // Takes a frame libmpv waits to hand over without drawing it (while going).
    void takePendingFrame();

signals:
    void ready();
    void renderFailed(const QString& message);
    // A new video frame has been drawn.
    void frameDrawn();
    // A drawn picture has reached the screen.
    void frameSwapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void onUpdateCallback(void* self);
    void onMpvUpdate();
    void onPainted();
    void freeRenderContext();
    // The widget is painted only while it is in sight.
    bool paintable() const;
    // Draws the picture as it is now into `target` (device pixels).
    void drawPicture(QImage& target);
    // An image of `pixels` whose lines start on 64-byte boundaries, as libmpv's
    // scalers work fastest with.
    static QImage alignedImage(const QSize& pixels);

    mpv_handle* m_mpv;
    mpv_render_context* m_render = nullptr;
    QImage m_picture;
    // A window the compositor does not show (minimised on Wayland, where the
    // client is not told) is not painted: a frame still waiting then is taken.
    QTimer m_unpainted;
    bool m_showingVideo = false;
    bool m_frameWaiting = false;
    bool m_swapReportDue = false;
};

} // namespace kinoru
