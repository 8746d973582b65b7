#include "Composition.h"

#include "playback/MediaPlayerWidget.h"

#include <QCoreApplication>

namespace kinoru {

// The real import and shell services are members built further down; the
// dispatcher only keeps the references until the first command arrives.
Composition::Composition() : Composition(m_import, m_shell)
{
}

Composition::Composition(MediaImport& import, ShellServices& shell)
    : m_playlist(m_store, m_model),
      m_playback(m_form.MediaPlayer1(), m_form.sizeTypeMenu()),
      m_navigation(m_store, m_model, m_playback, m_form.MediaPlayer1(),
                   [this](const QString& caption) { m_form.setCaption(caption); }),
      m_playingEntry(m_store),
      m_follower(*m_form.List1(), m_model),
      m_reporter(&m_form),
      m_commonDialog1(&m_form),
      m_file1(kMediaPatternList),
      m_shellFolders(),
      m_import(m_playlist, m_commonDialog1, m_file1, m_shellFolders),
      m_shell(m_store, &m_form, m_desktop.layer()),
      m_preloadingImport(import, m_preload),
      m_transport(m_form.MediaPlayer1()),
      m_dispatcher(m_playlist, m_playback, m_navigation, m_preloadingImport, shell, m_transport, m_reporter,
                   [this] { m_form.close(); }),
      m_screenSaver([] { return QDBusConnection::sessionBus(); }),
      m_mprisBackend(m_store, m_model, m_dispatcher, m_navigation, m_playingEntry, m_form.MediaPlayer1(), m_form),
      m_mpris(m_mprisBackend)
{
    // --- The playlist: the list shows the store's lines and shares their selection;
    // every edit of the list may change what the next automatic advance gives.
    m_form.setPlaylistModel(&m_model);
    // The media controls follow the list's entries by their ids.
    m_playlist.setEditedHandler([this] {
        m_navigation.cueNext();
        m_mprisBackend.listEdited();
    });
    // After every move the list marks and shows the entry given; the media controls follow it.
    m_navigation.setMovedHandler([this] {
        m_playingEntry.givenCurrent();
        // A file refused as it was given closed the one before: no line holds a file.
        if (!m_form.MediaPlayer1().engine().holdsFile())
            m_playingEntry.released();
        m_follower.follow(m_playingEntry.slot());
        m_mprisBackend.playingEntryMoved();
    });

    // --- The window's commands: menus (and their shortcuts), both toolbars, the
    // size drop-down, the key preview, the list's double-click (and Return) and
    // drops, each through the dispatcher and its failure rule.
    QObject::connect(&m_form, &Form1::menuClicked, &m_wiring,
                     [this](const MenuItem& entry) { m_dispatcher.menuClick(entry); });
    QObject::connect(&m_form, &Form1::toolbar1ButtonClicked, &m_wiring,
                     [this](const QString& caption) { m_dispatcher.Toolbar1_ButtonClick(caption); });
    QObject::connect(&m_form, &Form1::toolbar2ButtonClicked, &m_wiring,
                     [this](const QString& caption) { m_dispatcher.Toolbar2_ButtonClick(caption); });
    QObject::connect(&m_form, &Form1::toolbar2ButtonMenuClicked, &m_wiring,
                     [this](const QString& entryText) { m_dispatcher.Toolbar2_ButtonMenuClick(entryText); });
    QObject::connect(&m_form, &Form1::keyDown, &m_wiring,
                     [this](qint16 keyCode, qint16 shift) { m_dispatcher.Form1_KeyDown(keyCode, shift); });
    // The keys the key table takes (a player's keys, the media keys, the list's
    // Delete and Return), after the KeyDown handler has seen them.
    QObject::connect(&m_form, &Form1::keyCommand, &m_wiring, [this](Operation operation, double seconds) {
        m_dispatcher.runOperation(operation, OnFailure::Propagate, operationName(operation), 0, seconds);
    });
    QObject::connect(&m_form, &Form1::list1DoubleClicked, &m_wiring, [this] { m_dispatcher.List1_DblClick(); });
    QObject::connect(&m_form, &Form1::list1Dropped, &m_wiring, [this](const QStringList& paths, qint32 notLocal) {
        m_dispatcher.List1_DragDrop(paths, notLocal);
    });

    // --- The double-click on the picture.
    MediaPlayerWidget& player = m_form.MediaPlayer1();
    QObject::connect(&player, &MediaPlayerWidget::pictureDoubleClicked, &m_wiring,
                     [this] { m_dispatcher.Picture_DblClick(); });

    // --- The picture menu's 全画面表示 runs as the double-click does; its tracks
    // and speed act on the player (their keys go through the key table).
    QObject::connect(&player, &MediaPlayerWidget::fullScreenToggleRequested, &m_wiring,
                     [this] { m_dispatcher.Picture_DblClick(); });

    // --- The player's events: the end of a file moves on to the next entry; a
    // failed file the automatic advance reached is skipped once its message has
    // been in sight a while.
    m_form.MediaPlayer1().setEndOfMediaHandler(
        [this](qint32 result) { m_dispatcher.MediaPlayer1_EndOfStream(result); });
    QObject::connect(&m_form.MediaPlayer1(), &MediaPlayerWidget::failed, &m_wiring,
                     [this] { m_dispatcher.MediaPlayer1_Failed(); });
    m_skipTimer.setSingleShot(true);
    m_skipTimer.setInterval(kFailureShownMs);
    m_navigation.setSkipWaitHandler([this] { m_skipTimer.start(); });
    QObject::connect(&m_skipTimer, &QTimer::timeout, &m_wiring, [this] { m_dispatcher.SkipTimer_Timeout(); });

    // --- The mark: the list marks the entry the player holds, the one given after
    // every move, followed through the edits, gone when the player lets its file go.
    m_playingEntry.setChangedHandler([this](qint32 slot) { m_model.setCurrentEntry(slot); });
    m_playlist.setRemovedHandler([this](qint32 slot) { m_playingEntry.removed(slot); });
    m_playlist.setClearedHandler([this] { m_playingEntry.cleared(); });
    QObject::connect(&m_form.MediaPlayer1(), &MediaPlayerWidget::closed, &m_wiring, [this] {
        m_playingEntry.released();
        m_mprisBackend.playingEntryMoved();
    });

    // --- The desktop: its screen saver waits while a video picture plays.
    QObject::connect(&m_form.MediaPlayer1(), &MediaPlayerWidget::videoPlayingChanged, &m_screenSaver,
                     &ScreenSaverInhibitor::setVideoPlaying);

    // --- The program's life: closing the window ends it at once, whatever other
    // window of ours is open.
    QObject::connect(&m_form, &Form1::unloaded, qApp, &QCoreApplication::quit);
}

void Composition::startMediaControls()
{
    QTimer::singleShot(kMediaControlsDelayMs, &m_mpris, [this] {
        m_mprisBackend.start();
        m_mpris.registerOnSessionBus();
    });
}

Composition::~Composition()
{
    m_playlist.setEditedHandler({});
    m_playlist.setRemovedHandler({});
    m_playlist.setClearedHandler({});
    m_form.MediaPlayer1().setEndOfMediaHandler({});
    m_navigation.setSkipWaitHandler({});
    m_navigation.setMovedHandler({});
}

} // namespace kinoru
