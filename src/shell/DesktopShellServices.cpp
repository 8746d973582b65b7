#include "DesktopShellServices.h"

#include "common/KinoruError.h"
#include "platform/NativePath.h"
#include "platform/ProgramStarter.h"
#include "platform/ShellLayer.h"
#include "playlist/PlaylistStore.h"

#include <QMessageBox>
#include <QWidget>

namespace kinoru {

DesktopShellServices::DesktopShellServices(const PlaylistStore& store, QWidget* mainWindow, ShellLayer& shell)
    : m_store(store), m_mainWindow(mainWindow), m_shell(shell)
{
}

void DesktopShellServices::ShowFileProperties(OnFailure rule)
{
    QString strPath;
    runStatement(rule, [&] {
        if (m_store.lngNowIndex < 0 || m_store.lngNowIndex > kPlaylistCapacity)
            throw KinoruError(QStringLiteral("現在の位置 %1 はプレイリストの範囲外です。").arg(m_store.lngNowIndex));
        strPath = m_store.strFiles[std::size_t(m_store.lngNowIndex)];
    });
    if (strPath.isEmpty())
        return;

    // The record's text fields point into these, which outlive the call.
    const QByteArray verb = QByteArrayLiteral("properties");
    QByteArray file;
    SHELLEXECUTEINFOA info;
    runStatement(rule, [&] {
        file = toNativePath(strPath);  // this platform's code page: the exact bytes on disk
        info.cbSize = kShellExecuteInfoSize32;
        info.fMask = kSeeMaskInvokeIdList;
        info.hwnd = m_mainWindow ? quintptr(m_mainWindow->window()->winId()) : 0;
        info.lpVerb = verb.constData();
        info.lpFile = file.constData();
    });
    runStatement(rule, [&] { m_shell.ShellExecuteExA(&info); });  // the result is not looked at
}

void DesktopShellServices::OpenVolumeControl()
{
    try {
        m_shell.startProgram(QString::fromLatin1(ProgramStarter::kWindowsMixer), kShowNormal);
    } catch (const KinoruError&) {
        // The mixer's Windows name means nothing to the user here: name the
        // mixers of this desktop that would have been started.
        QStringList mixers;
        for (const ProgramCandidate& mixer : ProgramStarter::desktopMixers())
            mixers << mixer.describe();
        throw KinoruError(QStringLiteral("音量ミキサーが見つからないため、ボリュームコントロールを開けませんでした。\n"
                                         "次のどれかを入れると開けます: %1")
                              .arg(mixers.join(QStringLiteral("、"))));
    }
}

QString DesktopShellServices::aboutTitle()
{
    return QStringLiteral("KinoruなAbout");
}

QString DesktopShellServices::aboutText()
{
    return QStringLiteral("Kinoru バージョン %1\nプレイリストを中心にした、Linux デスクトップのメディアプレーヤーです。")
        .arg(QStringLiteral(KINORU_VERSION));
}

void DesktopShellServices::ShowAbout()
{
    QMessageBox box(QMessageBox::Information, aboutTitle(), aboutText(), QMessageBox::Ok, m_mainWindow);
    box.exec();  // the answer is not used
}

} // namespace kinoru
