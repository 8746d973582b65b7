#pragma once
// The shell's folder browsing on this desktop: our own folder-browser dialog,
// and item ID lists as handles into a table of the items handed out. The
// desktop is a virtual item: it has a name but no file-system path.
#include "ShellFolders.h"

#include <QString>

namespace kinoru {

class Shell32Folders : public ShellFolders {
public:
    qint32 SHSimpleIDListFromPath(const char* pszPath) override;
    qint32 SHBrowseForFolder(BROWSEINFOA& lpbi) override;
    bool SHGetPathFromIDList(qint32 pidl, char* pszPath) override;
    bool lastPathTooLong() const override { return m_lastPathTooLong; }
    void freeIDList(qint32 pidl) override;

    // ID lists handed out and not yet freed.
    qsizetype liveIDLists() const { return m_items.size(); }

private:
    struct Item {
        QByteArray path;  // the folder's bytes; empty for a virtual item
        QString name;     // the name shown for it
    };

    HandleTable<Item> m_items;
    bool m_lastPathTooLong = false;
    // The folder last chosen in this run: the next browser starts there. Never stored.
    QByteArray m_lastChosen;
};

} // namespace kinoru
