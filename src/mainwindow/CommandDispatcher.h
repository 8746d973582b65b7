#pragma once
// Routes the main window's commands to their operations, each path with its own
// failure rule: the lower toolbar and the desktop's media controls swallow
// failures statement by statement (a file that fails shows its message where the
// picture would, never in a box); the menu, the upper toolbar, the keys, Escape,
// the list's double-click and the end of media hand an uncaught failure to the
// application-wide reporter. Every source names an Operation; only the toolbars
// find theirs by caption, through the toolbar tables.
#include "Commands.h"
#include "common/Statements.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kinoru {

class ErrorReporter;
class MediaImport;
class Navigation;
class PlaybackControl;
class PlayerTransport;
class Playlist;
class ShellServices;

inline constexpr qint16 kKeyEscape = 27;

class CommandDispatcher {
public:
    using Quit = std::function<void()>;

    CommandDispatcher(Playlist& playlist, PlaybackControl& playback, Navigation& navigation, MediaImport& import,
                      ShellServices& shell, PlayerTransport& transport, ErrorReporter& reporter, Quit quit);

    // Runs one operation under a source's failure rule: Propagate hands a
    // failure to the reporter under the words what; SkipStatement swallows it.
    // index: the size_type index; seconds: the seek's step or place.
    void runOperation(Operation operation, OnFailure rule, const QString& what, int index = 0, double seconds = 0);

    void menuClick(const MenuItem& entry);
    void Toolbar1_ButtonClick(const QString& caption);
    void Toolbar2_ButtonClick(const QString& caption);
    void Toolbar2_ButtonMenuClick(const QString& entryText);
    // keyCode as the window system's virtual key (27 is Escape); shift is not looked at.
    void Form1_KeyDown(qint16 keyCode, qint16 shift);
    void List1_DblClick();
    // A double-click on the picture: full screen, or back to the size before it.
    void Picture_DblClick();
    // Files and folders dropped onto the list; notLocal counts items that name no local file.
    void List1_DragDrop(const QStringList& paths, qint32 notLocal);
    void MediaPlayer1_EndOfStream(qint32 result);
    // The current file failed in the player.
    void MediaPlayer1_Failed();
    // The message of a failed file has been in sight long enough.
    void SkipTimer_Timeout();

private:
    void run(Operation operation, int index, double seconds, OnFailure rule);

    Playlist& m_playlist;
    PlaybackControl& m_playback;
    Navigation& m_navigation;
    MediaImport& m_import;
    ShellServices& m_shell;
    PlayerTransport& m_transport;
    ErrorReporter& m_reporter;
    Quit m_quit;
};

} // namespace kinoru
