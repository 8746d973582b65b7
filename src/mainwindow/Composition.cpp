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
      m_dispatcher(m_playlist, m_playback, m_navigation, m_preloadingImport, shell, m_reporter,
                   [this] { m_form.close(); }),
      m_screenSaver([] { return QDBusConnection::sessionBus(); })
{
    // The list shows the store's lines and shares their selection.
    m_form.setPlaylistModel(&m_model);
    // Menus, toolbars, keys and the list's double-click go through the dispatcher.
    m_form.setDispatcher(&m_dispatcher);
    // Every edit of the list may change what the next automatic advance gives.
    m_playlist.setEditedHandler([this] { m_navigation.cueNext(); });
    // The end of a file moves on to the next entry.
    m_form.MediaPlayer1().setEndOfMediaHandler(
        [this](qint32 result) { m_dispatcher.MediaPlayer1_EndOfStream(result); });
    // A failed file the automatic advance reached is skipped once its message has been in sight a while.
    m_skipTimer.setSingleShot(true);
    m_skipTimer.setInterval(kFailureShownMs);
    m_navigation.setSkipWaitHandler([this] { m_skipTimer.start(); });
    QObject::connect(&m_skipTimer, &QTimer::timeout, [this] { m_dispatcher.SkipTimer_Timeout(); });
    QObject::connect(&m_form.MediaPlayer1(), &MediaPlayerWidget::failed, [this] { m_dispatcher.MediaPlayer1_Failed(); });
    // The list marks the entry the player holds: the one given after every
    // move, followed through the edits, gone when the player lets its file go.
    m_playingEntry.setChangedHandler([this](qint32 slot) { m_model.setCurrentEntry(slot); });
    m_navigation.setMovedHandler([this] {
        m_playingEntry.givenCurrent();
        m_follower.follow(m_playingEntry.slot());
    });
    m_playlist.setRemovedHandler([this](qint32 slot) { m_playingEntry.removed(slot); });
    m_playlist.setClearedHandler([this] { m_playingEntry.cleared(); });
    QObject::connect(&m_form.MediaPlayer1(), &MediaPlayerWidget::closed, [this] { m_playingEntry.released(); });
    // The desktop's screen saver waits while a video picture plays.
    QObject::connect(&m_form.MediaPlayer1(), &MediaPlayerWidget::videoPlayingChanged, &m_screenSaver,
                     &ScreenSaverInhibitor::setVideoPlaying);
    // Closing the window ends the program at once, whatever other window of ours is open.
    QObject::connect(&m_form, &Form1::unloaded, qApp, &QCoreApplication::quit);
}

Composition::~Composition()
{
    m_form.setDispatcher(nullptr);
    m_playlist.setEditedHandler({});
    m_playlist.setRemovedHandler({});
    m_playlist.setClearedHandler({});
    m_form.MediaPlayer1().setEndOfMediaHandler({});
    m_navigation.setSkipWaitHandler({});
    m_navigation.setMovedHandler({});
    QObject::disconnect(&m_form.MediaPlayer1(), &MediaPlayerWidget::failed, nullptr, nullptr);
    QObject::disconnect(&m_form.MediaPlayer1(), &MediaPlayerWidget::closed, nullptr, nullptr);
}

} // namespace kinoru
