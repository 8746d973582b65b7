#pragma once
// MediaPlayer1: the player component as a widget of the main window, playing
// through libmpv's render API. libmpv and the OpenGL surface are created when
// the component is first given a file, so start-up stays as light as a bare window.
#include "PlayerComponent.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
struct mpv_event;

namespace kinoru {

class MpvSession;
class MpvRenderView;

class MediaPlayerWidget : public QWidget, public PlayerComponent {
    Q_OBJECT
public:
    explicit MediaPlayerWidget(QWidget* parent = nullptr);
    ~MediaPlayerWidget() override;

    void setFileName(const QString& path) override;
    void play() override;
    void stop() override;
    void close() override;
    qint32 displaySize() const override;
    // 0 to 3; any other value throws KinoruError and leaves the size as it was.
    void setDisplaySize(qint32 size) override;
    // Always the empty string: the component gives no title of its own, so the
    // caption a double-click sets is the fixed text alone.
    QString text() const override;
    void setEndOfMediaHandler(EndOfMediaHandler handler) override;

    bool isVideoShown() const { return m_videoShown; }
    // The message shown in the component's area after a failure; empty when none.
    QString messageText() const;
    // Seconds from the start of the current file, or -1 while none is open.
    double position() const;
    // The widget the picture is drawn in (null until the first file), for tests and benchmarks.
    MpvRenderView* renderView() const;

signals:
    // A video picture starts or stops being shown (the host stacks its logo by it).
    void videoShownChanged(bool shown);
    // A video picture starts or stops playing: loaded with a video track shown,
    // not stopped, not ended, failed or closed (the screen saver is held off by it).
    void videoPlayingChanged(bool playing);
    // The current file has just played to its end; the end-of-media handler follows.
    void endReached();
    // The first frame of the current file has been drawn.
    void firstFrameDrawn();
    // The current file has failed and its message shows; never raised for a
    // path that setFileName refuses (that throws).
    void failed();
    // A message starts or stops being shown in the picture's area.
    void messageShownChanged(bool shown);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class MediaState {
        None,     // nothing loaded
        Playing,  // loaded or loading, playing or paused
        Ended,    // played to its end; libmpv holds it on its last frame
        Failed,   // libmpv ended it with an error
    };

    void ensureEngine();
    void startLoad();
    void onMpvEvent(const mpv_event& event);
    void onLoadReply(const mpv_event& event);
    void onEndFile(const mpv_event& event);
    void onReachedEnd();
    void onPlayedToEnd();
    void fail(const QString& message);
    void raiseEndOfMedia(qint64 entryId);
    void updateVideoShown();
    void updateVideoPlaying();
    void applyScaling();
    void enterFullScreen();
    void leaveFullScreen();
    void showMessage(const QString& text);
    void clearMessage();
    void showPicture();

    std::unique_ptr<MpvSession> m_session;
    // The picture's area: the render view and the message above it. It moves
    // onto the whole top-level window for full screen.
    QPointer<QWidget> m_surface;
    QPointer<MpvRenderView> m_view;
    QPointer<QLabel> m_message;

    QString m_path;
    MediaState m_state = MediaState::None;
    qint64 m_entryId = -1;        // libmpv's playlist entry of the current file
    bool m_awaitingEntry = false; // the id comes with the next start event
    quint64 m_loadSeq = 0;        // reply id of the latest loadfile
    qint64 m_startedEntry = -1;
    bool m_loaded = false;        // the current file is open and can seek
    bool m_awaitingFrame = false; // its first frame is still to come
    bool m_progressed = false;    // its time has passed 0: something of it played
    bool m_loadPending = false;   // given before libmpv could draw here
    bool m_playWhenLoaded = true;
    bool m_hasVideo = false;
    bool m_videoShown = false;
    bool m_videoPlaying = false;

    qint32 m_displaySize = kSize100;
    QPointer<QWidget> m_fullScreenHost;
    Qt::WindowStates m_hostStates;
    QRect m_hostGeometry;

    EndOfMediaHandler m_endOfMedia;
};

} // namespace kinoru
