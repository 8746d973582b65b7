#include "clsBrowsFolder.h"

#include "platform/AnsiCodePage.h"
#include "platform/ShellFolders.h"

namespace kinoru {

namespace {

// Gives an ID list back to the shell when it goes out of scope.
class HeldIDList {
public:
    HeldIDList(ShellFolders& shell, qint32 pidl) : m_shell(shell), m_pidl(pidl) {}
    ~HeldIDList()
    {
        if (m_pidl != 0)
            m_shell.freeIDList(m_pidl);
    }
    HeldIDList(const HeldIDList&) = delete;
    HeldIDList& operator=(const HeldIDList&) = delete;
    qint32 get() const { return m_pidl; }

private:
    ShellFolders& m_shell;
    qint32 m_pidl;
};

// A text in the shell's ANSI form for the length of one call.
class HeldText {
public:
    HeldText(ShellFolders& shell, const QString& text) : m_shell(shell), m_handle(shell.allocText(toAnsi(text))) {}
    ~HeldText() { m_shell.freeText(m_handle); }
    HeldText(const HeldText&) = delete;
    HeldText& operator=(const HeldText&) = delete;
    qint32 handle() const { return m_handle; }
    QString back() const { return fromAnsi(*m_shell.text(m_handle)); }

private:
    ShellFolders& m_shell;
    qint32 m_handle;
};

QString beforeFirstNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

} // namespace

bool clsBrowsFolder::mShowDialog()
{
    // A fresh record, every field zero.
    BROWSEINFOA record;
    record.hwndOwner = m_target;
    record.ulFlags = m_flags;
    const QString title = m_dialogTitle;

    // The display-name buffer, and the path buffer kept for the path query.
    const QString pathBuffer(kMaxPathBytes, QChar(u'\0'));
    QString displayName(kMaxPath, QChar(u'\0'));

    // The root: the ID list given, or one made from the path given.
    qint32 madeRoot = 0;
    if (!m_useDir)
        record.pidlRoot = m_initDir;
    else if (!m_useInitDir.isEmpty())
        madeRoot = m_shell.SHSimpleIDListFromPath(toAnsi(m_useInitDir).constData());
    const HeldIDList root(m_shell, madeRoot);
    if (m_useDir)
        record.pidlRoot = root.get();  // 0 when the path gave none: the desktop

    // The record in its ANSI form for the browser, and back.
    qint32 chosen = 0;
    {
        const HeldText titleText(m_shell, title);
        const HeldText nameText(m_shell, displayName);
        record.lpszTitle = titleText.handle();
        record.pszDisplayName = nameText.handle();
        chosen = m_shell.SHBrowseForFolder(record);
        displayName = nameText.back();
    }
    const HeldIDList chosenItem(m_shell, chosen);

    // Nothing chosen until the browser says otherwise.
    m_pathName.clear();
    m_displayName.clear();

    // A chosen folder: its path, from the ID list, and its display name, each up
    // to the first NUL of its buffer.
    if (chosenItem.get() != 0) {
        QByteArray ansiPath = toAnsi(pathBuffer);
        m_shell.SHGetPathFromIDList(chosenItem.get(), ansiPath.data());
        m_pathName = beforeFirstNul(fromAnsi(ansiPath));
        m_displayName = beforeFirstNul(displayName);
    }

    // True when either the path or the display name came back.
    return !(m_pathName.isEmpty() && m_displayName.isEmpty());
}

} // namespace kinoru
