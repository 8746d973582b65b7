#pragma once
// MediaPlayer1: the player component as a widget of the main window. It keeps
// the PlayerComponent façade and what shows: the picture (drawn through
// libmpv's render API), the message in its place, the controls bar below it,
// and full screen. What plays and when is the engine's (PlaybackEngine); libmpv
// and its picture's render context are made when the component is first given a file, so
// start-up stays as light as a bare window.
#include "engine/PlaybackEngine.h"
#include "PlayerComponent.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kinoru {

class FullScreenHost;
class PictureMenu;
class PictureMouseFilter;
class PictureOsd;
class MpvRenderView;
class PlayerControlsBar;

// How many device pixels one source pixel of a video takes at a display size
// other than full screen: the size's own scale, or less where the picture would
// not fit the area (in device pixels) whole. Keeps the picture's aspect.
double pictureScale(qint32 displaySize, QSize video, QSize area, double deviceRatio);

class MediaPlayerWidget : public QWidget, public PlayerComponent {
    Q_OBJECT
public:
    using MpvApiSource = PlaybackEngine::MpvApiSource;
    // api: where libmpv's functions come from (libmpv itself, or a test's stand-ins);
    // metafileReader: what reads a metafile on the worker thread (see PlaybackEngine).
    explicit MediaPlayerWidget(QWidget* parent = nullptr, MpvApiSource api = &mpvApi,
                               MetafileLoad::Reader metafileReader = PlaybackEngine::defaultMetafileReader());
    ~MediaPlayerWidget() override;

    void setFileName(const QString& path) override;
    void play() override;
    void stop() override;
    // Seeks this many seconds on (back when negative) from where the file stands,
    // within the file; nothing while no file is open or it cannot be sought in.
    void seekBy(double seconds);
    // The track choices and the speed, as the picture's menu and the keys make
    // them; each says on the picture what it did. A track's id is libmpv's;
    // subtitle 0 shows none. The cycles go to the next track round the list
    // (subtitles through "off").
    void chooseAudioTrack(qint64 id);
    void chooseSubtitleTrack(qint64 id);
    void cycleAudioTrack();
    void cycleSubtitleTrack();
    void loadSubtitleFile(const QString& path);
    void chooseSpeed(double speed);
    // The next offered speed up (steps > 0) or down.
    void stepSpeed(int steps);
    // A widget of the window standing over the picture (the logo) takes the
    // picture's mouse: the right-click's menu, the double-click and the wheel.
    void takePictureMouseOver(QWidget* widget);
    // Opens the picture's menu at the global point (as a right-click on the picture does).
    void openPictureMenu(QPoint at);
    // The menu while it is open, for tests; null otherwise.
    PictureMenu* pictureMenu() const { return m_menu; }
    // The feedback text over the picture; empty while none shows.
    QString feedbackText() const;
    // What plays and where, and the operations beyond the component's: pause,
    // seeking, the volume and the mute, and what the player holds and shows.
    const PlaybackEngine& engine() const { return m_engine; }
    PlaybackEngine& engine() { return m_engine; }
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

    // The message shown in the component's area after a failure; empty when none.
    QString messageText() const;
    // What the component's area says the player is busy with (a metafile being
    // read); empty when it shows none.
    QString noticeText() const;
    // The widget the picture is drawn in (null until the first file), for tests and benchmarks.
    MpvRenderView* renderView() const;
    // The player's own controls below the picture (over its bottom in full screen).
    PlayerControlsBar* controlsBar() const;
    // The picture's area (the player less its controls bar), windowed.
    QSize pictureAreaSize() const;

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
    // The component has let its media go (close, the empty file name, or a
    // file it refused as it was given: the file before is closed then too).
    void closed();
    // The picture's area moves onto the whole top-level window, or back.
    void fullScreenChanged(bool fullScreen);
    // The picture (or the message in its place) was double-clicked.
    void pictureDoubleClicked();
    // The picture at the windowed size in force needs an area of this size
    // (logical pixels): raised when 50 %, 100 % or 200 % is chosen while a video
    // is held (but not on the way back from full screen) and when a new video's
    // size is known. The window may grow or shrink for it.
    void pictureAreaWanted(QSize area);
    // 全画面表示 was chosen in the picture's menu: full screen, or back from it.
    void fullScreenToggleRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSessionStarted();
    void onVideoShownChanged(bool shown);
    void applyScaling();
    void askForPictureArea();
    void showMessage(const QString& text);
    void showNotice(const QString& text);
    void clearMessage();
    void showPicture();
    void askForSubtitleFile();
    void cycleTrack(MediaTrack::Kind kind);
    void sayVolume(int percent);
    void saySeek(double target);
    QString trackFeedback(MediaTrack::Kind kind, qint64 id) const;

    PlaybackEngine m_engine;
    // The picture's area: the render view and the message above it. It moves
    // onto the whole top-level window for full screen.
    QPointer<QWidget> m_surface;
    QPointer<MpvRenderView> m_view;
    QPointer<QLabel> m_message;
    bool m_notice = false;  // the message label shows a notice, not a message
    // Below the picture; in full screen it moves onto the top-level window with
    // the picture and shows only while the pointer moves.
    QPointer<PlayerControlsBar> m_controls;
    FullScreenHost* m_fullScreen = nullptr;  // a child of this widget
    PictureMouseFilter* m_pictureMouse = nullptr;  // a child of this widget
    PictureMenu* m_menu = nullptr;                 // a child of this widget
    QPointer<PictureOsd> m_osd;                     // in the picture's area
    // What the feedback of a seek counts from: the file's last position and length.
    double m_lastPosition = 0;
    double m_duration = 0;

    qint32 m_displaySize = kSize100;
};

} // namespace kinoru
