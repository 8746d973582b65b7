#pragma once
// The one place that creates the program's objects and wires them together:
// the playlist store and its list, playback control on the window's player,
// navigation, command routing and the application-wide reporter.
#include "CommandDispatcher.h"
#include "Form1.h"
#include "MessageBoxReporter.h"
#include "playback/PlaybackControl.h"
#include "playlist/Navigation.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

namespace kinoru {

class Composition {
public:
    Composition();
    ~Composition();

    Form1& form() { return m_form; }
    PlaylistStore& store() { return m_store; }
    Playlist& playlist() { return m_playlist; }
    PlaylistModel& model() { return m_model; }
    PlaybackControl& playback() { return m_playback; }
    Navigation& navigation() { return m_navigation; }
    CommandDispatcher& dispatcher() { return m_dispatcher; }

    // Until these are set, their commands say in a message box that they are not available yet.
    void setMediaImport(MediaImport* import) { m_dispatcher.setMediaImport(import); }
    void setShellServices(ShellServices* shell) { m_dispatcher.setShellServices(shell); }

private:
    PlaylistStore m_store;
    PlaylistModel m_model;
    Form1 m_form;
    Playlist m_playlist;
    PlaybackControl m_playback;
    Navigation m_navigation;
    MessageBoxReporter m_reporter;
    CommandDispatcher m_dispatcher;
};

} // namespace kinoru
