/*
 * Turns clicks, keys, drops and player events into calls on the playlist, playback, navigation,
 * import and shell objects. Menu rows carry an Operation and toolbar captions are looked up to get
 * one; run() then carries it out, while the other handlers call their target directly. Each
 * handler wraps its work in runReported or runStatement, so run() catches nothing itself and
 * leaves failures to that wrapper.
 */
#include "CommandDispatcher.h"

#include "common/ErrorReporter.h"
#include "common/Statements.h"
#include "import/MediaImport.h"
#include "playback/PlaybackControl.h"
#include "playlist/Navigation.h"
#include "playlist/Playlist.h"
#include "shell/ShellServices.h"

namespace kinoru {

// The objects are kept by reference, so they must outlive the dispatcher.
CommandDispatcher::CommandDispatcher(Playlist& playlist, PlaybackControl& playback, Navigation& navigation,
                                     MediaImport& import, ShellServices& shell, ErrorReporter& reporter, Quit quit)
    : m_playlist(playlist), m_playback(playback), m_navigation(navigation), m_import(import), m_shell(shell),
      m_reporter(reporter), m_quit(std::move(quit))
{
}

// index matters only to SizeType and rule only to ShowFileProperties. Without a default case, a
// compiler's switch warning can point out an Operation that has no case yet.
void CommandDispatcher::run(Operation operation, int index, OnFailure rule)
{
    switch (operation) {
    case Operation::None: return;
    case Operation::AddMediaFile: m_import.AddMediaFile(); return;
    case Operation::AddMediaFolder: m_import.AddMediaFolder(); return;
    case Operation::ListRemove: m_playlist.ListRemove(); return;
    case Operation::ListClear: m_playlist.ListClear(); return;
    case Operation::Quit: m_quit(); return;
    // The menu rows give 1 to 4 here. The toolbar handlers pass 0, but no button in their tables
    // has SizeType.
    case Operation::SizeType: m_playback.chooseSize(index); return;
    case Operation::ShowFileProperties: m_shell.ShowFileProperties(rule); return;
    case Operation::OpenVolumeControl: m_shell.OpenVolumeControl(); return;
    case Operation::ShowAbout: m_shell.ShowAbout(); return;
    // The user acting on the current file keeps it: no skip of a failed file follows.
    case Operation::MediaPlay: m_navigation.cancelSkip(); m_playback.MediaPlay(); return;
    case Operation::MediaStop: m_navigation.cancelSkip(); m_playback.MediaStop(); return;
    case Operation::MediaClose: m_navigation.cancelSkip(); m_playback.MediaClose(); return;
    case Operation::PlayNext: m_navigation.PlayNext(); return;
    case Operation::PlayPrev: m_navigation.PlayPrev(); return;
    }
}

void CommandDispatcher::menuClick(const MenuItem& entry)
{
    const QString what = entry.caption.toString();
    runReported(m_reporter, what, [&] { run(entry.operation, entry.index, OnFailure::Propagate); });
}

void CommandDispatcher::menuEntryClick(QStringView name)
{
    for (const MenuItem& entry : kMenuTree) {
        // Menu headings and separators have names too, so the kind is checked as well. Names can
        // repeat: "size_type" stands on four rows, and the first, with index 1, would run.
        if (entry.kind == MenuKind::Entry && entry.name == name) {
            menuClick(entry);
            return;
        }
    }
}

void CommandDispatcher::Toolbar1_ButtonClick(const QString& caption)
{
    // A caption that matches no button gives None, which run() ignores.
    const Operation operation = routeByCaption(kToolbar1Buttons, caption);
    runReported(m_reporter, caption, [&] { run(operation, 0, OnFailure::Propagate); });
}

void CommandDispatcher::Toolbar2_ButtonClick(const QString& caption)
{
    // Every failure from here on is swallowed: nothing is shown, the click ends.
    runStatement(OnFailure::SkipStatement, [&] {
        const Operation operation = routeByCaption(kToolbar2Buttons, caption);
        // The rule is handed down as well because ShowFileProperties takes one: the menu gives it
        // Propagate, this toolbar SkipStatement.
        run(operation, 0, OnFailure::SkipStatement);
    });
}

void CommandDispatcher::Toolbar2_ButtonMenuClick(const QString& entryText)
{
    // A failure here is reported, although the buttons of the same toolbar swallow theirs.
    runReported(m_reporter, QStringLiteral("表示サイズ「%1」").arg(entryText),
                [&] { m_playback.chooseSizeByText(entryText); });
}

void CommandDispatcher::Form1_KeyDown(qint16 keyCode, qint16 /*shift*/)
{
    if (keyCode != kKeyEscape)
        return;
    runReported(m_reporter, QStringLiteral("Esc キー"), [&] {
        // The program quits only when leaveFullScreenOnEscape() returns false; a press it handles
        // leaves the window open.
        if (!m_playback.leaveFullScreenOnEscape())
            m_quit();
    });
}

void CommandDispatcher::Picture_DblClick()
{
    runReported(m_reporter, QStringLiteral("フルスクリーン"), [&] { m_playback.toggleFullScreen(); });
}

void CommandDispatcher::List1_DblClick()
{
    runReported(m_reporter, QStringLiteral("プレイリストの項目を開く"), [&] { m_navigation.playSelected(); });
}

void CommandDispatcher::List1_DragDrop(const QStringList& paths, qint32 notLocal)
{
    runReported(m_reporter, QStringLiteral("ドロップされたファイルの追加"),
                [&] { m_import.AddDroppedItems(paths, notLocal); });
}

void CommandDispatcher::MediaPlayer1_EndOfStream(qint32 result)
{
    runReported(m_reporter, QStringLiteral("次のファイルの再生"),
                [&] { m_navigation.advanceAtEnd(result); });
}

void CommandDispatcher::MediaPlayer1_Failed()
{
    runReported(m_reporter, QStringLiteral("次のファイルの再生"), [&] { m_navigation.currentFailed(); });
}

// Ends the wait that Composition's single-shot timer keeps, 2000 ms from the navigation's request.
// The wiring never stops that timer, so this can also run after a cancelSkip().
void CommandDispatcher::SkipTimer_Timeout()
{
    runReported(m_reporter, QStringLiteral("次のファイルの再生"), [&] { m_navigation.skipFailed(); });
}

} // namespace kinoru
