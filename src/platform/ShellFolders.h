#pragma once
// The shell's folder browsing as the folder picker calls it, in the functions'
// ANSI forms. Item ID lists are 32-bit handles that the shell hands out and the
// caller gives back with freeIDList. The record's two text fields are 32 bits
// wide, so they hold handles of text blocks kept here, not pointers.
#include "HandleTable.h"

#include <QByteArray>
#include <QtGlobal>
#include <climits>

namespace kinoru {

inline constexpr int kMaxPath = 260;                   // bytes of a display-name buffer, NUL included
// Bytes of the path query's buffer, NUL included: this platform's limit on a
// path (PATH_MAX), as the stand-in's buffer is the program's own.
inline constexpr int kMaxPathBytes = PATH_MAX;
inline constexpr qint32 BIF_RETURNONLYFSDIRS = 0x0001;  // only items with a file-system path may be chosen

// The browse record: eight 32-bit fields.
struct BROWSEINFOA {
    qint32 hwndOwner = 0;       // owner window, 0 for none
    qint32 pidlRoot = 0;        // root item ID list, 0 for the desktop
    qint32 pszDisplayName = 0;  // text block of kMaxPath bytes that receives the chosen item's name
    qint32 lpszTitle = 0;       // text block of the instruction shown above the tree
    qint32 ulFlags = 0;
    qint32 lpfn = 0;            // callback: none is ever called
    qint32 lParam = 0;
    qint32 iImage = 0;          // written by the shell, read by no one
};
static_assert(sizeof(BROWSEINFOA) == 32);

class ShellFolders {
public:
    virtual ~ShellFolders() = default;

    // An ID list for a folder path, or 0 when the path names no folder.
    virtual qint32 SHSimpleIDListFromPath(const char* pszPath) = 0;
    // Shows the browser and waits; the chosen item's ID list, or 0 on cancel.
    virtual qint32 SHBrowseForFolder(BROWSEINFOA& lpbi) = 0;
    // Writes the item's path and a NUL into the kMaxPathBytes-byte buffer when it
    // has one and it fits; otherwise writes nothing and gives false.
    virtual bool SHGetPathFromIDList(qint32 pidl, char* pszPath) = 0;
    // True when the last path query wrote nothing because the path did not fit
    // (as the shell's last error would say), so the caller can say so.
    virtual bool lastPathTooLong() const { return false; }
    virtual void freeIDList(qint32 pidl) = 0;

    // Text blocks named by a record's text fields. A block is owned by whoever
    // made it and lives until freeText.
    qint32 allocText(QByteArray bytes) { return m_texts.add(std::move(bytes)); }
    QByteArray* text(qint32 handle) { return m_texts.find(handle); }
    void freeText(qint32 handle) { m_texts.remove(handle); }

private:
    HandleTable<QByteArray> m_texts;
};

} // namespace kinoru
