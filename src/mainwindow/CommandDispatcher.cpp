#include "CommandDispatcher.h"

#include "common/ErrorReporter.h"
#include "common/Statements.h"
#include "import/MediaImport.h"
#include "playback/PlaybackControl.h"
#include "playlist/Navigation.h"
#include "playlist/Playlist.h"
#include "shell/ShellServices.h"

namespace kinoru {

CommandDispatcher::CommandDispatcher(Playlist& playlist, PlaybackControl& playback, Navigation& navigation,
                                     ErrorReporter& reporter, Quit quit, NotAvailable notAvailable)
    : m_playlist(playlist), m_playback(playback), m_navigation(navigation), m_reporter(reporter),
      m_quit(std::move(quit)), m_notAvailable(std::move(notAvailable))
{
}

void CommandDispatcher::run(Operation operation, int index, OnFailure rule, const QString& what)
{
    switch (operation) {
    case Operation::None: return;
    case Operation::AddMediaFile:
        if (m_import)
            m_import->AddMediaFile();
        else
            m_notAvailable(what);
        return;
    case Operation::AddMediaFolder:
        if (m_import)
            m_import->AddMediaFolder();
        else
            m_notAvailable(what);
        return;
    case Operation::ListRemove: m_playlist.ListRemove(); return;
    case Operation::ListClear: m_playlist.ListClear(); return;
    case Operation::Quit: m_quit(); return;
    case Operation::SizeType: m_playback.size_type_Click(index); return;
    case Operation::ShowFileProperties:
        if (m_shell)
            m_shell->ShowFileProperties(rule);
        else
            m_notAvailable(what);
        return;
    case Operation::OpenVolumeControl:
        if (m_shell)
            m_shell->OpenVolumeControl();
        else
            m_notAvailable(what);
        return;
    case Operation::ShowAbout:
        if (m_shell)
            m_shell->ShowAbout();
        else
            m_notAvailable(what);
        return;
    case Operation::MediaPlay: m_playback.MediaPlay(); return;
    case Operation::MediaStop: m_playback.MediaStop(); return;
    case Operation::MediaClose: m_playback.MediaClose(); return;
    case Operation::PlayNext: m_navigation.PlayNext(); return;
    case Operation::PlayPrev: m_navigation.PlayPrev(); return;
    }
}

void CommandDispatcher::menuClick(const MenuItem& entry)
{
    const QString what = entry.caption.toString();
    runReported(m_reporter, what, [&] { run(entry.operation, entry.index, OnFailure::Propagate, what); });
}

void CommandDispatcher::Toolbar1_ButtonClick(const QString& caption)
{
    const Operation operation = routeByCaption(kToolbar1Buttons, caption);
    runReported(m_reporter, caption, [&] { run(operation, 0, OnFailure::Propagate, caption); });
}

void CommandDispatcher::Toolbar2_ButtonClick(const QString& caption)
{
    // Every failure from here on is swallowed: nothing is shown, the click ends.
    runStatement(OnFailure::SkipStatement, [&] {
        const Operation operation = routeByCaption(kToolbar2Buttons, caption);
        run(operation, 0, OnFailure::SkipStatement, caption);
    });
}

void CommandDispatcher::Toolbar2_ButtonMenuClick(const QString& entryText)
{
    runReported(m_reporter, QStringLiteral("表示サイズ「%1」").arg(entryText),
                [&] { m_playback.Toolbar2_ButtonMenuClick(entryText); });
}

void CommandDispatcher::Form1_KeyDown(qint16 keyCode, qint16 /*shift*/)
{
    if (keyCode != kKeyEscape)
        return;
    runReported(m_reporter, QStringLiteral("Esc キー"), [&] {
        if (!m_playback.EscapeLeavesFullScreen())
            m_quit();
    });
}

void CommandDispatcher::List1_DblClick()
{
    runReported(m_reporter, QStringLiteral("プレイリストの項目を開く"), [&] { m_navigation.List1_DblClick(); });
}

void CommandDispatcher::List1_DragDrop(const QStringList& paths, qint32 notLocal)
{
    const QString what = QStringLiteral("ドロップされたファイルの追加");
    runReported(m_reporter, what, [&] {
        if (m_import)
            m_import->AddDroppedItems(paths, notLocal);
        else
            m_notAvailable(what);
    });
}

void CommandDispatcher::MediaPlayer1_EndOfStream(qint32 result)
{
    runReported(m_reporter, QStringLiteral("次のファイルの再生"),
                [&] { m_navigation.MediaPlayer1_EndOfStream(result); });
}

} // namespace kinoru
