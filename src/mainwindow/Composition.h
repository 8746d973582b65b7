#pragma once
// The one place that creates the program's objects and wires them together:
// the playlist store and its list, playback control on the window's player,
// navigation, media import, the shell services, command routing and the
// application-wide reporter, the screen saver held off while a video plays, the
// wait before a failed file is skipped, and the engine loaded ahead of the first file.
// The window emits its commands as signals; the constructor connects them, group
// by group, to the dispatcher.
#include "CommandDispatcher.h"
#include "Form1.h"
#include "MessageBoxReporter.h"
#include "MprisWindowBackend.h"
#include "PlayerTransport.h"
#include "PlayingEntryFollower.h"
#include "PreloadingImport.h"
#include "playback/MediaPlayerWidget.h"
#include "engine/PlaybackSpeeds.h"
#include "import/MediaImporter.h"
#include "import/MediaPatterns.h"
#include "mpris/MprisService.h"
#include "platform/CommonDialog.h"
#include "platform/FileListBox.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/Shell32Folders.h"
#include "shell/DesktopShell.h"
#include "shell/DesktopShellServices.h"
#include "engine/PlaybackPreload.h"
#include "playback/PlaybackControl.h"
#include "playlist/Navigation.h"
#include "playlist/PlayingEntry.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QTimer>

namespace kinoru {

// The dispatcher's way to the player's own pause, seek, tracks and speed: the window's player.
class MediaPlayerTransport : public PlayerTransport {
public:
    explicit MediaPlayerTransport(MediaPlayerWidget& player) : m_player(player) {}
    void togglePause() override { m_player.engine().togglePause(); }
    void pause() override { m_player.engine().pause(); }
    void seekBy(double seconds) override { m_player.seekBy(seconds); }
    void seekTo(double seconds) override { m_player.engine().seek(seconds); }
    void nextAudioTrack() override { m_player.cycleAudioTrack(); }
    void nextSubtitleTrack() override { m_player.cycleSubtitleTrack(); }
    void stepSpeed(int steps) override { m_player.stepSpeed(steps); }
    void normalSpeed() override { m_player.chooseSpeed(kNormalSpeed); }

private:
    MediaPlayerWidget& m_player;
};

class Composition {
public:
    // How long the message of a file that failed during the automatic advance
    // stays in sight before the next entry plays.
    static constexpr int kFailureShownMs = 2000;
    // How long after start the media controls are offered on the bus.
    static constexpr int kMediaControlsDelayMs = 500;

    Composition();
    // With other import and shell services in place of the real ones (the
    // window's tests record what reaches them).
    Composition(MediaImport& import, ShellServices& shell);
    ~Composition();

    Form1& form() { return m_form; }
    PlaylistStore& store() { return m_store; }
    Playlist& playlist() { return m_playlist; }
    PlaylistModel& model() { return m_model; }
    PlaybackControl& playback() { return m_playback; }
    Navigation& navigation() { return m_navigation; }
    CommandDispatcher& dispatcher() { return m_dispatcher; }
    MprisWindowBackend& mediaControlsBackend() { return m_mprisBackend; }
    const PlayingEntry& playingEntry() const { return m_playingEntry; }
    MprisService& mediaControls() { return m_mpris; }

    // The desktop's media controls (MPRIS2): once the window is up and drawn,
    // offered on the session bus (if there is one), connected to on a thread of
    // its own. Nothing waits on the bus, and the bus's threads do not compete
    // with the window's first drawing.
    void startMediaControls();

private:
    // First in, so that the last thing to go waits for a load under way.
    PlaybackPreload m_preload;
    PlaylistStore m_store;
    PlaylistModel m_model;
    Form1 m_form;
    Playlist m_playlist;
    PlaybackControl m_playback;
    Navigation m_navigation;
    // The list's mark: the line whose file the player holds, kept in sight.
    PlayingEntry m_playingEntry;
    PlayingEntryFollower m_follower;
    MessageBoxReporter m_reporter;
    // The window's controls without a place on screen, and what they serve.
    CommonDialog m_commonDialog1;
    FileListBox m_file1;
    Shell32Folders m_shellFolders;
    MediaImporter m_import;
    DesktopShell m_desktop;
    DesktopShellServices m_shell;
    PreloadingImport m_preloadingImport;
    MediaPlayerTransport m_transport;
    CommandDispatcher m_dispatcher;
    ScreenSaverInhibitor m_screenSaver;
    QTimer m_skipTimer;
    // The desktop's media controls, on the same operations as the menus.
    MprisWindowBackend m_mprisBackend;
    MprisService m_mpris;
    // The context of every connection made here. Last in, so first out: no signal
    // reaches a part of the program that has already gone.
    QObject m_wiring;
};

} // namespace kinoru
