#pragma once
// The picture's place among the widgets: holds the native window libmpv draws
// into (MpvRenderWindow) and passes on what it reports. A native window stacks
// above the widgets it shares its place with, so nothing is meant to overlap it.
#include <QImage>
#include <QPointer>
#include <QWidget>

struct mpv_handle;

namespace kinoru {

class MpvRenderWindow;

class MpvRenderView : public QWidget {
    Q_OBJECT
public:
    explicit MpvRenderView(mpv_handle* mpv, QWidget* parent = nullptr);
    ~MpvRenderView() override;

    // True once libmpv can draw here; files must not be loaded before, or libmpv
    // finds no video output and plays the sound alone.
    bool isReady() const;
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

private:
    QPointer<MpvRenderWindow> m_window;
};

} // namespace kinoru
