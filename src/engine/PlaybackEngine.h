#pragma once
// The player's engine, with no widget: libmpv's session and what its events
// mean (MpvEventTranslator), the record of the current and the cued file
// (EntryTracker, NextFileCue), the clock and the timer of the heard end, and a
// metafile's entries (MetafilePlayback). It is told what the user and
// navigation ask for, and tells the widget what to show through its signals.
// libmpv is made at the first file given, so start-up stays as light as a
// bare window.
#include "EntryTracker.h"
#include "MediaTrack.h"
#include "MetafileLoad.h"
#include "MetafilePlayback.h"
#include "MidiStreamFailures.h"
#include "MpvEventTranslator.h"
#include "NextFileCue.h"
#include "PlayableFile.h"
#include "playback/PlayerComponent.h"
#include "common/ErrorReporter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <functional>
#include <memory>

struct mpv_handle;

namespace kinoru {

class MpvSession;
struct MpvApi;
const MpvApi& mpvApi();

class PlaybackEngine : public QObject, private MpvEventTranslator::Listener {
    Q_OBJECT
public:
    // Where libmpv's functions come from when the first file is given: libmpv
    // itself, loaded then, or a test's stand-ins.
    using MpvApiSource = std::function<const MpvApi&()>;
    // Where the current file stands: paused holds picture, sound and position,
    // and play goes on from there; stopped waits at the start (or has no file,
    // has ended or failed).
    enum class PlaybackState { Stopped, Playing, Paused };
    Q_ENUM(PlaybackState)
    // What the controls can show of the current file.
    enum class ControlsState {
        Closed,     // no file open: no position, no length, no seeking
        Open,       // open and not over: position, length and seeking follow libmpv
        HeldAtEnd,  // heard to its end, held on its last frame: no more seeking
    };

    // metafileReader reads a metafile on the worker thread: readMetafile, or a test's stand-in.
    explicit PlaybackEngine(MpvApiSource api = &mpvApi, QObject* parent = nullptr,
                            MetafileLoad::Reader metafileReader = defaultMetafileReader());
    ~PlaybackEngine() override;

    // The player component's commands (see PlayerComponent). give throws
    // KinoruError for a path that is not a readable regular file, after closing
    // the file before and showing the refusal.
    void give(const QString& path);
    void play();
    // Holds the playing file where it stands; does nothing unless one plays.
    void pause();
    // Pauses a playing file; plays any other (on from a pause, as play() does).
    void togglePause();
    void stop();
    void close();
    void cueNext(const QString& path);
    void setEndOfMediaHandler(PlayerComponent::EndOfMediaHandler handler);

    // How libmpv draws the picture: unscaled (one source pixel to one device
    // pixel, centred) with zoom as the log2 of the scale, or fitted to the area.
    void setScaling(bool unscaled, double zoom);
    // The one place the volume and the mute live; the bar, the wheel and the
    // desktop's media controls all set them here and follow volumeChanged.
    void setVolume(int percent, bool muted);
    int volume() const { return m_volume; }
    bool muted() const { return m_muted; }
    // To this many seconds from the start, while the controls show an open file.
    void seek(double seconds);
    // This many seconds on (back when negative) from where the file stands;
    // steps asked for in quick succession add up.
    void seekBy(double seconds);

    // The current file's audio and subtitle tracks, as libmpv last listed them.
    const MediaTracks& tracks() const { return m_tracks; }
    // Plays or shows the track of that id; for subtitles 0 shows none. The
    // choice holds until the file changes: each file starts with libmpv's own.
    void selectAudioTrack(qint64 id);
    void selectSubtitleTrack(qint64 id);
    // Adds a subtitle file to the open file and shows it; subtitleFileFailed
    // follows when libmpv cannot read it. Nothing while no file is open.
    void loadSubtitleFile(const QString& path);
    // The playback speed, 1 at normal speed, the sound at its pitch; held
    // from file to file for as long as the engine lives. Only setSpeed sets
    // libmpv's, so the speed asked for last is the speed in force.
    double speed() const { return m_speed; }
    // Brought within kSlowestSpeed to kFastestSpeed.
    void setSpeed(double speed);

    // The desktop entry whose icon the desktop's mixer shows for the sound;
    // read when libmpv is made.
    void setSoundIcon(const QString& desktopEntry) { m_soundIcon = desktopEntry; }

    // The picture's surface can be drawn on: a file given before loads now.
    void drawingReady();
    // The picture's surface has drawn a frame.
    void frameDrawn();
    // Stops libmpv and waits, at most timeoutMs, until it has closed its outputs,
    // running meanwhile() between its events. For going away.
    void shutDown(const std::function<void()>& meanwhile, int timeoutMs);

    // readMetafile, as MetafileLoad calls it.
    static MetafileLoad::Reader defaultMetafileReader();

    // libmpv's handle; null until the first file.
    mpv_handle* handle() const;
    // Seconds from the start of the current file, or -1 while none is open.
    double position() const;
    bool isVideoShown() const { return m_videoShown; }
    // A file is given and not let go since (it may have failed or ended).
    bool holdsFile() const { return m_tracker.file().phase != PlayingFile::Phase::None; }
    // The picture's size in source pixels, after its aspect and rotation, as
    // libmpv outputs it; empty while no video track feeds the picture.
    QSize videoSize() const { return m_videoSize; }
    PlaybackState state() const;
    ControlsState controlsState() const { return m_controls; }
    // The path of the file given last and not let go since; empty when none.
    QString currentPath() const { return m_tracker.file().path; }

signals:
    // libmpv has just been made: the picture's surface can be set up on handle().
    void sessionStarted();
    // A message goes in the picture's area, or goes away.
    void messageShown(const QString& text);
    // What the player is busy with (a metafile being read) goes in the picture's
    // area in place of a message; messageCleared or messageShown replaces it.
    void noticeShown(const QString& text);
    void messageCleared();
    // A video picture starts or stops being shown.
    void videoShownChanged(bool shown);
    // The picture's size in source pixels changed (see videoSize).
    void videoSizeChanged(QSize size);
    // A video picture starts or stops playing (see MediaPlayerWidget).
    void videoPlayingChanged(bool playing);
    void stateChanged(PlaybackState state);
    void endReached();
    // The file given last is let go: closed, refused as given, or an empty name.
    void released();
    void firstFrameDrawn();
    void failed();
    // What the controls show; with Open, the length and seekability follow at once.
    void controlsChanged(ControlsState state);
    // The current file's position, length and seekability, as libmpv reports them.
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void seekableChanged(bool seekable);
    void tracksChanged(const kinoru::MediaTracks& tracks);
    // The speed in force changed (see speed()).
    void speedChanged(double speed);
    // A subtitle file given to loadSubtitleFile could not be read.
    void subtitleFileFailed(const QString& path);
    // The volume or the mute changed (see setVolume).
    void volumeChanged(int percent, bool muted);
    // A seek asked for through seek or seekBy is done; the positions from here on are after it.
    void seekFinished();

private:
    // Failures on libmpv's event path and the cue path show as the message.
    class MessageReporter : public ErrorReporter {
    public:
        explicit MessageReporter(PlaybackEngine& engine) : m_engine(engine) {}
        void report(const QString& what, const QString& message) override;

    private:
        PlaybackEngine& m_engine;
    };
    void startSession();
    void giveFile(const QString& path);
    void load();
    // What libmpv's loadfile is given for the file.
    QByteArray engineTarget(const PlayableFile& file);
    // Starts reading the metafile on the worker; it counts as opening meanwhile.
    void openMetafile(QString path, bool playWhenLoaded);
    void onMetafileOpened(const MetafileSequence::Step& first);
    void showReadingNotice();
    void showOpeningNotice(const QString& target);
    void follow(const MetafileSequence::Step& step, bool playWhenLoaded);
    void failMetafile(const QString& text);
    void stopInEngine();
    void sendCueChange(const EntryTracker::CueChange& change);
    void syncGapless();
    void sendSeek(double seconds, const char* mode);
    // libmpv's events, as MpvEventTranslator tells them.
    void loadReplied(quint64 reply, int error, qint64 entryId) override;
    void fileStarted(qint64 entryId) override;
    void fileLoaded() override;
    void fileEnded(qint64 entryId, EntryTracker::EndReason reason, int error) override;
    void engineIdle() override;
    void filePreloaded(quint64 hookId) override;
    void seekDone() override;
    void videoOutputChanged(bool hasVideo, QSize size) override;
    void timePosChanged(double seconds) override;
    void lengthChanged(double seconds) override;
    void seekabilityChanged(bool seekable) override;
    void eofReached() override;
    void trackListChanged(const MediaTracks& tracks) override;
    void selectTrack(const char* property, qint64 id);
    void apply(const EntryTracker::Decision& decision);
    void onFileFailed();
    void onPlayedToEnd();
    void settle();
    void armHeardTimer();
    void raiseEndOfMedia();
    void update();
    void updateControls();
    void showMessage(const QString& text);
    void clearMessage();

    MpvApiSource m_api;
    MessageReporter m_reporter{*this};
    MpvEventTranslator m_events{*this};
    // Read by libmpv's threads until the session is gone, so made before it.
    MidiStreamFailures m_midiFailures;
    std::unique_ptr<MpvSession> m_session;

    // The current file and the cued one, and what libmpv's events mean for them.
    EntryTracker m_tracker;
    // A metafile given as the current file; the tracker's file is its entry.
    MetafilePlayback m_metafile;
    PlayableFile m_file;          // what the tracker's current file is
    NextFileCue m_cue;            // what the tracker's cue is
    QElapsedTimer m_clock;        // the tracker's clock
    QTimer m_heardTimer;          // when the current file's sound will have been heard
    bool m_engineIdle = true;     // libmpv has no file open
    bool m_canDraw = false;       // the picture's surface is ready for libmpv
    bool m_failedAsGiven = false; // the current file failed while it was given, in this turn
    bool m_hasVideo = false;      // a video track feeds the picture
    QSize m_videoSize;            // the picture's size as libmpv outputs it
    bool m_videoShown = false;
    bool m_videoPlaying = false;
    bool m_messageShown = false;
    bool m_paused = false;        // the current file was paused, not stopped
    PlaybackState m_state = PlaybackState::Stopped;

    // What the controls show, and libmpv's last values for them.
    ControlsState m_controls = ControlsState::Closed;
    bool m_seeking = false;       // a seek is on its way: positions meanwhile are old
    double m_duration = -1;
    bool m_seekable = false;

    // Set in libmpv when it is made, and whenever they change.
    bool m_unscaled = true;
    double m_zoom = 0;
    int m_volume = 100;
    bool m_muted = false;
    double m_speed = 1.0;
    // A track was chosen (or a subtitle file added) in the file open now.
    bool m_tracksChosen = false;

    MediaTracks m_tracks;
    QString m_subtitleFile;  // the subtitle file given last to loadSubtitleFile
    QString m_soundIcon;

    PlayerComponent::EndOfMediaHandler m_endOfMedia;
};

} // namespace kinoru
