#pragma once
// What the folder import needs of a file list (the window's File1): a folder, a
// pattern list, and the names of the folder's files that match it, in order.
#include <QString>
#include <QtGlobal>

namespace kinoru {

class FileList {
public:
    virtual ~FileList() = default;
    // Lists the folder anew. Throws KinoruError when it cannot be listed, and then
    // keeps the folder and names it had.
    virtual void setPath(const QString& folder) = 0;
    // The folder, without a trailing separator but for the root folder "/".
    virtual QString path() const = 0;
    virtual void setPattern(const QString& patternList) = 0;
    virtual QString pattern() const = 0;
    virtual qint32 listCount() const = 0;
    // The name at position index counted from 0, without folder; empty outside the list.
    virtual QString name(qint32 index) const = 0;
};

} // namespace kinoru
