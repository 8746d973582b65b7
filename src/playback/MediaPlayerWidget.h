#pragma once
// MediaPlayer1: the player component as a widget of the main window, playing
// through libmpv's render API. libmpv and the OpenGL surface are created when
// the component is first given a file, so start-up stays as light as a bare window.
#include "MetafileSequence.h"
#include "PlayerComponent.h"

#include <QByteArray>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
struct mpv_event;
struct mpv_handle;

namespace kinoru {

class MpvSession;
class MpvRenderView;
class PlayerControlsBar;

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
    // libmpv's handle (null until the first file), for tests that read its properties.
    mpv_handle* mpvHandle() const;
    // The player's own controls below the picture (over its bottom in full screen).
    PlayerControlsBar* controlsBar() const;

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
    void beginFile(const QString& path, bool playWhenLoaded);
    void startLoad();
    void openMetafile(const QString& path, bool playWhenLoaded);
    bool loadMetafileEntry(bool playWhenLoaded);
    void failMetafile(const QString& text);
    void fail(const QString& text);
    void onMpvEvent(const mpv_event& event);
    void onLoadReply(const mpv_event& event);
    void onEndFile(const mpv_event& event);
    void onReachedEnd();
    void onPlayedToEnd();
    void raiseEndOfMedia(qint64 entryId);
    void updateVideoShown();
    void updateVideoPlaying();
    void applyScaling();
    void enterFullScreen();
    void leaveFullScreen();
    void placeControls();
    void followPointer(QWidget* widget);
    void showControlsForAWhile();
    void hideRestingControls();
    void sendVolume();
    void onSeekRequested(double seconds);
    void updateControls();
    void readPosition();
    void onControlsRead(const mpv_event& event);
    void showMessage(const QString& text);
    void clearMessage();
    void showPicture();

    std::unique_ptr<MpvSession> m_session;
    // The picture's area: the render view and the message above it. It moves
    // onto the whole top-level window for full screen.
    QPointer<QWidget> m_surface;
    QPointer<MpvRenderView> m_view;
    QPointer<QLabel> m_message;
    // Below the picture; in full screen it moves onto the top-level window with
    // the picture and shows only while the pointer moves.
    QPointer<PlayerControlsBar> m_controls;
    QTimer m_controlsHideTimer;
    // While a file plays, its position, length and seekability are read this
    // often, never at every frame; replies of an older generation are dropped.
    QTimer m_positionTimer;
    quint64 m_readGeneration = 1;
    bool m_controlsOpen = false;  // the bar shows an open file
    bool m_seeking = false;       // a seek is on its way: positions read meanwhile are old
    // For the session only: nothing is stored.
    int m_volume = 100;
    bool m_muted = false;

    QString m_path;               // the file libmpv plays: a metafile's entry while one plays
    // A metafile given as the current file: its path and the order its entries
    // play in (none when it could not be read).
    QString m_metafilePath;
    std::optional<MetafileSequence> m_metafile;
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
