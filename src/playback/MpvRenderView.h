#pragma once
// The OpenGL surface libmpv draws its picture into, through the render API.
// The render context lives as long as the widget's GL context; if Qt replaces
// that context, the render context is made again on the new one.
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

signals:
    void ready();
    void renderFailed(const QString& message);
    // A new video frame has been drawn.
    void frameDrawn();

protected:
    void initializeGL() override;
    void paintGL() override;

private slots:
    void onMpvUpdate();

private:
    static void onUpdateCallback(void* self);
    static void* getProcAddress(void* ctx, const char* name);
    void freeRenderContext();

    mpv_handle* m_mpv;
    mpv_render_context* m_render = nullptr;
    bool m_showingVideo = false;
    bool m_frameWaiting = false;
};

} // namespace kinoru
