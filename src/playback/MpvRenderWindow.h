#pragma once
// The native OpenGL window libmpv draws its picture into, through the render API.
// It draws straight into the window's own framebuffer: no offscreen copy and no
// composition with the rest of the top-level window, which on a software
// renderer would cost several times what drawing the picture does.
// The render context lives as long as the window's GL context.
#include <QImage>
#include <QOpenGLWindow>

struct mpv_handle;
struct mpv_render_context;

namespace kinoru {

class MpvRenderWindow : public QOpenGLWindow {
    Q_OBJECT
public:
    explicit MpvRenderWindow(mpv_handle* mpv);
    ~MpvRenderWindow() override;

    bool isReady() const { return m_render != nullptr; }
    void setShowingVideo(bool showing);
    // The picture as it is now, drawn again offscreen (the back buffer holds
    // nothing reliable once it has been swapped).
    QImage grabPicture();
    // Takes the frame libmpv waits to hand over, undrawn, so libmpv goes on.
    void takePendingFrame();

signals:
    void ready();
    void renderFailed(const QString& message);
    void frameDrawn();

protected:
    void initializeGL() override;
    void paintGL() override;

private slots:
    void onMpvUpdate();

private:
    static void onUpdateCallback(void* self);
    static void* getProcAddress(void* ctx, const char* name);
    void drawPicture(unsigned framebuffer, const QSize& pixels);
    void freeRenderContext();

    mpv_handle* m_mpv;
    mpv_render_context* m_render = nullptr;
    bool m_showingVideo = false;
    bool m_frameWaiting = false;
};

} // namespace kinoru
