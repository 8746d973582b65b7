#pragma once
// MediaPlayer1: the player component as a widget of the main window, playing
// through libmpv's render API. libmpv and its render context are created when
// the component is first given a file, so start-up stays as light as a bare window.
#include "EntryTracker.h"
#include "MetafileSequence.h"
#include "PlayerComponent.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
struct mpv_event;
struct mpv_event_hook;
struct mpv_event_property;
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
    // Queues the file behind the current one in libmpv, so the automatic advance
    // goes on without a gap in the sound; a path that is no readable file is not cued.
    void cueNext(const QString& path) override;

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
    // libmpv's properties the component follows, each with its handler; the
    // reply id of a property is its place in the table.
    struct ObservedProperty {
        const char* name;
        void (MediaPlayerWidget::*onChange)(const mpv_event_property&);
    };
    static const ObservedProperty kObserved[];

    void ensureEngine();
    void load();
    void openMetafile(const QString& path, bool playWhenLoaded);
    bool loadMetafileEntry(bool playWhenLoaded);
    void failMetafile(const QString& text);
    void sendCueChange(const EntryTracker::CueChange& change);
    void syncGapless();
    void onMpvEvent(const mpv_event& event);
    void onVideoOutParams(const mpv_event_property& property);
    void onTimePos(const mpv_event_property& property);
    void onPreloaded(const mpv_event_hook& hook);
    void onEofReached(const mpv_event_property& property);
    void apply(const EntryTracker::Decision& decision);
    void onFileFailed();
    void onPlayedToEnd();
    void settle();
    void armHeardTimer();
    void raiseEndOfMedia();
    void updateVideoShown();
    void updateControls();
    void applyScaling();
    void enterFullScreen();
    void leaveFullScreen();
    void placeControls();
    void followPointer(QWidget* widget);
    void showControlsForAWhile();
    void hideRestingControls();
    void sendVolume();
    void onSeekRequested(double seconds);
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

    // A metafile given as the current file: its path and the order its entries
    // play in (none when it could not be read). The tracker's file is its entry.
    QString m_metafilePath;
    std::optional<MetafileSequence> m_metafile;

    // The current file and the cued one, and what libmpv's events mean for them.
    EntryTracker m_tracker;
    QElapsedTimer m_clock;        // the tracker's clock
    QTimer m_heardTimer;          // when the current file's sound will have been heard
    bool m_gapless = false;       // gapless sound as last set in libmpv
    bool m_engineIdle = true;     // libmpv has no file open
    bool m_hasVideo = false;      // a video track feeds the picture
    bool m_videoShown = false;
    bool m_videoPlaying = false;

    qint32 m_displaySize = kSize100;
    QPointer<QWidget> m_fullScreenHost;
    Qt::WindowStates m_hostStates;
    QRect m_hostGeometry;

    EndOfMediaHandler m_endOfMedia;
};

} // namespace kinoru
