#pragma once
// The picture's place among the widgets: libmpv draws into this OpenGL widget
// through its render API. The widget is composed with the rest of the top-level
// window like any other widget, so the logo, the message and the controls may
// stand over it, and every window system (X11, Wayland) shows the same window:
// there is no native child window to stack or to forget to repaint.
// The render context lives as long as the widget's GL context.
#include <QImage>
#include <QOpenGLWidget>

struct mpv_handle;
struct mpv_render_context;

namespace kinoru {

class MpvRenderView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit MpvRenderView(mpv_handle* mpv, QWidget* parent = nullptr);
    ~MpvRenderView() override;

    // True once libmpv can draw here; files must not be loaded before, or libmpv
    // finds no video output and plays the sound alone.
    bool isReady() const { return m_render != nullptr; }
    // While false the surface shows the idle picture (plain black), whatever libmpv holds.
    void setShowingVideo(bool showing);
    // Takes a frame libmpv waits to hand over without drawing it (while going).
    void takePendingFrame();

    // Inherited and kept as they are: grabFramebuffer() (the picture as it is
    // now, in device pixels) and frameSwapped() (a drawn picture has reached
    // the screen).

signals:
    void ready();
    void renderFailed(const QString& message);
    // A new video frame has been drawn.
    void frameDrawn();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    static void onUpdateCallback(void* self);
    static void* getProcAddress(void* ctx, const char* name);
    void onMpvUpdate();
    void freeRenderContext();
    // The widget is painted only while it is in sight.
    bool paintable() const;

    mpv_handle* m_mpv;
    mpv_render_context* m_render = nullptr;
    bool m_showingVideo = false;
    bool m_frameWaiting = false;
};

} // namespace kinoru
