/*
 * Turns clicks, keys, drops and player events into calls on the objects that do the work. Menu
 * entries, toolbar buttons and double clicks name an Operation and pass through runOperation,
 * which applies the failure rule, to the switch in run. The remaining handlers call their target
 * directly inside runReported, with a text that says what was being attempted. Navigation's
 * pending skip of a failed file ties the two groups together: acts of the user in run cancel it,
 * and the timer handler carries it out.
 */
#include "CommandDispatcher.h"

#include "PlayerTransport.h"
#include "common/ErrorReporter.h"
#include "common/Statements.h"
#include "import/MediaImport.h"
#include "playback/PlaybackControl.h"
#include "playlist/Navigation.h"
#include "playlist/Playlist.h"
#include "shell/ShellServices.h"

namespace kinoru {

// quit is called from two places: the Quit operation, and Escape when there was no full screen to
// leave.
CommandDispatcher::CommandDispatcher(Playlist& playlist, PlaybackControl& playback, Navigation& navigation,
                                     MediaImport& import, ShellServices& shell, PlayerTransport& transport,
                                     ErrorReporter& reporter, Quit quit)
    : m_playlist(playlist), m_playback(playback), m_navigation(navigation), m_import(import), m_shell(shell),
      m_transport(transport), m_reporter(reporter), m_quit(std::move(quit))
{
}

// Under SkipStatement neither the reporter nor what is used, so a failure leaves no trace for the
// user; other rules go through the reporter. The rule is also handed on to run, because
// ShowFileProperties takes it as an argument.
void CommandDispatcher::runOperation(Operation operation, OnFailure rule, const QString& what, int index,
                                     double seconds)
{
    if (rule == OnFailure::SkipStatement) {
        runStatement(rule, [&] { run(operation, index, seconds, rule); });
        return;
    }
    runReported(m_reporter, what, [&] { run(operation, index, seconds, rule); });
}

// index matters only to SizeType, seconds only to SeekBy and SeekTo, and rule only to
// ShowFileProperties; other operations ignore them. The switch has no default, so a new Operation
// does nothing until it gets a case here.
void CommandDispatcher::run(Operation operation, int index, double seconds, OnFailure rule)
{
    switch (operation) {
    case Operation::None: return;
    case Operation::AddMediaFile: m_import.AddMediaFile(); return;
    case Operation::AddMediaFolder: m_import.AddMediaFolder(); return;
    case Operation::ListRemove: m_playlist.ListRemove(); return;
    case Operation::ListClear: m_playlist.ListClear(); return;
    case Operation::Quit: m_quit(); return;
    case Operation::SizeType: m_playback.chooseSize(index); return;
    case Operation::ShowFileProperties: m_shell.ShowFileProperties(rule); return;
    case Operation::OpenVolumeControl: m_shell.OpenVolumeControl(); return;
    case Operation::ShowAbout: m_shell.ShowAbout(); return;
    // The user acting on the current file keeps it: no skip of a failed file follows.
    case Operation::MediaPlay: m_navigation.cancelSkip(); m_playback.MediaPlay(); return;
    // cancelSkip comes first, so the skip is already called off should the call after it throw.
    case Operation::MediaStop: m_navigation.cancelSkip(); m_playback.MediaStop(); return;
    case Operation::MediaClose: m_navigation.cancelSkip(); m_playback.MediaClose(); return;
    // No cancelSkip from here: these two, like PlaySelected below, go to Navigation itself, which
    // holds the skip.
    case Operation::PlayNext: m_navigation.PlayNext(); return;
    case Operation::PlayPrev: m_navigation.PlayPrev(); return;
    case Operation::TogglePause: m_navigation.cancelSkip(); m_transport.togglePause(); return;
    case Operation::Pause: m_navigation.cancelSkip(); m_transport.pause(); return;
    case Operation::SeekBy: m_transport.seekBy(seconds); return;
    case Operation::SeekTo: m_transport.seekTo(seconds); return;
    case Operation::PlaySelected: m_navigation.playSelected(); return;
    case Operation::ToggleFullScreen: m_playback.toggleFullScreen(); return;
    case Operation::NextAudioTrack: m_transport.nextAudioTrack(); return;
    case Operation::NextSubtitleTrack: m_transport.nextSubtitleTrack(); return;
    case Operation::SlowerSpeed: m_transport.stepSpeed(-1); return;
    case Operation::FasterSpeed: m_transport.stepSpeed(1); return;
    case Operation::NormalSpeed: m_transport.normalSpeed(); return;
    }
}

void CommandDispatcher::menuClick(const MenuItem& entry)
{
    runOperation(entry.operation, OnFailure::Propagate, entry.caption.toString(), entry.index);
}

// The caption is both the key into the button table and the label of a failure report, so a button
// renamed on the toolbar needs the same change in kToolbar1Buttons.
void CommandDispatcher::Toolbar1_ButtonClick(const QString& caption)
{
    runOperation(routeByCaption(kToolbar1Buttons, caption), OnFailure::Propagate, caption);
}

// The same operation can therefore report its failure when chosen from a menu and stay silent when
// clicked here.
void CommandDispatcher::Toolbar2_ButtonClick(const QString& caption)
{
    // Every failure from here on is swallowed: nothing is shown, the click ends.
    runOperation(routeByCaption(kToolbar2Buttons, caption), OnFailure::SkipStatement, caption);
}

// Unlike this toolbar's buttons, its size entries do report a failure. The size is looked up by
// the entry's text, not by an index as in menuClick.
void CommandDispatcher::Toolbar2_ButtonMenuClick(const QString& entryText)
{
    runReported(m_reporter, QStringLiteral("表示サイズ「%1」").arg(entryText),
                [&] { m_playback.chooseSizeByText(entryText); });
}

// The modifiers are ignored, so Escape acts the same with Shift or Ctrl held. It quits only when
// leaveFullScreenOnEscape returns false: from full screen, the first press leaves it and a second
// one ends the program.
void CommandDispatcher::Form1_KeyDown(qint16 keyCode, qint16 /*shift*/)
{
    if (keyCode != kKeyEscape)
        return;
    runReported(m_reporter, QStringLiteral("Esc キー"), [&] {
        if (!m_playback.leaveFullScreenOnEscape())
            m_quit();
    });
}

// A double click has no caption of its own, so the operation's name labels the report.
void CommandDispatcher::Picture_DblClick()
{
    runOperation(Operation::ToggleFullScreen, OnFailure::Propagate, operationName(Operation::ToggleFullScreen));
}

void CommandDispatcher::List1_DblClick()
{
    runOperation(Operation::PlaySelected, OnFailure::Propagate, operationName(Operation::PlaySelected));
}

// AddDroppedItems throws after it has added what it could, so a report here does not mean that the
// list is unchanged.
void CommandDispatcher::List1_DragDrop(const QStringList& paths, qint32 notLocal)
{
    runReported(m_reporter, QStringLiteral("ドロップされたファイルの追加"),
                [&] { m_import.AddDroppedItems(paths, notLocal); });
}

// The player's result is passed on unread; what it means for the next file is left to Navigation.
// This handler and the two below share one label, as each is about moving on to another file.
void CommandDispatcher::MediaPlayer1_EndOfStream(qint32 result)
{
    runReported(m_reporter, QStringLiteral("次のファイルの再生"),
                [&] { m_navigation.advanceAtEnd(result); });
}

void CommandDispatcher::MediaPlayer1_Failed()
{
    runReported(m_reporter, QStringLiteral("次のファイルの再生"), [&] { m_navigation.currentFailed(); });
}

// Carries out the skip that cancelSkip calls off, so a play, pause, stop or close handled before
// the timer fires keeps the current file.
void CommandDispatcher::SkipTimer_Timeout()
{
    runReported(m_reporter, QStringLiteral("次のファイルの再生"), [&] { m_navigation.skipFailed(); });
}

} // namespace kinoru
