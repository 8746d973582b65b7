#include "Shell32Folders.h"

#include "AnsiCodePage.h"
#include "FolderBrowserDialog.h"
#include "NativePath.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <sys/stat.h>

namespace kinoru {

namespace {

// The text of a block before its first NUL.
QByteArray untilNul(const QByteArray* block)
{
    if (!block)
        return {};
    const qsizetype nul = block->indexOf('\0');
    return nul < 0 ? *block : block->left(nul);
}

// Writes text and a NUL into a block, cut at a character boundary to fit.
void writeText(QByteArray* block, QByteArray text)
{
    if (!block || block->isEmpty())
        return;
    qsizetype length = std::min(text.size(), block->size() - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;  // not inside a UTF-8 sequence
    std::memcpy(block->data(), text.constData(), size_t(length));
    (*block)[length] = '\0';
}

// A browser without an owner still belongs to the program: the window system
// keeps it above the program's active window and places it by that window.
// X11 does so by itself for a dialog without a parent; Wayland does not, and
// there the browser would be a stray window that the frozen main window can cover.
void stackOverActiveWindow(QWidget& dialog)
{
    QWidget* active = QApplication::activeWindow();
    if (!active || active == &dialog || !active->windowHandle())
        return;
    dialog.createWinId();
    dialog.windowHandle()->setTransientParent(active->windowHandle());
}

} // namespace

qint32 Shell32Folders::SHSimpleIDListFromPath(const char* pszPath)
{
    if (!pszPath || *pszPath == '\0')
        return 0;
    QByteArray path(pszPath);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    struct stat st {};
    if (path[0] != '/' || stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    const QByteArray last = path == "/" ? path : path.sliced(path.lastIndexOf('/') + 1);
    return m_items.add({path, fromNativePath(last)});
}

qint32 Shell32Folders::SHBrowseForFolder(BROWSEINFOA& lpbi)
{
    const QString title = fromAnsi(untilNul(text(lpbi.lpszTitle)));
    const Item* root = m_items.find(lpbi.pidlRoot);
    // 0, or a handle this shell never gave, browses from the desktop.
    const QByteArray rootPath = root ? root->path : QByteArray();
    QWidget* owner = lpbi.hwndOwner == 0 ? nullptr : QWidget::find(WId(quint32(lpbi.hwndOwner)));
    if (owner)
        owner = owner->window();

    FolderBrowserDialog dialog(title, rootPath, (lpbi.ulFlags & BIF_RETURNONLYFSDIRS) != 0, owner, m_lastChosen);
    if (!owner)
        stackOverActiveWindow(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    lpbi.iImage = 0;
    if (!accepted)
        return 0;
    if (!dialog.chosenPath().isEmpty())
        m_lastChosen = dialog.chosenPath();
    const QString name = dialog.chosenName();
    writeText(text(lpbi.pszDisplayName), toAnsi(name));
    return m_items.add({dialog.chosenPath(), name});
}

bool Shell32Folders::SHGetPathFromIDList(qint32 pidl, char* pszPath)
{
    m_lastPathTooLong = false;
    const Item* item = m_items.find(pidl);
    if (!pszPath || !item || item->path.isEmpty())
        return false;
    const QByteArray& path = item->path;
    if (path.size() + 1 > kMaxPathBytes) {
        m_lastPathTooLong = true;
        return false;  // never a cut path
    }
    std::memcpy(pszPath, path.constData(), size_t(path.size()) + 1);
    return true;
}

void Shell32Folders::freeIDList(qint32 pidl)
{
    m_items.remove(pidl);
}

} // namespace kinoru
