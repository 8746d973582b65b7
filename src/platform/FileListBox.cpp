/*
 * Reads a folder's regular files whose names match a pattern list and keeps them in natural order.
 * Setting the folder, or the pattern once a folder is set, reads the disk again; in between, names
 * come from the stored list. A failed read throws KinoruError with a message that depends on
 * errno.
 */
#include "FileListBox.h"

#include "DisplayPath.h"
#include "FileNamePattern.h"
#include "NativePath.h"
#include "NaturalOrder.h"
#include "common/KinoruError.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {

namespace {

[[noreturn]] void throwUnreadable(const QString& folder, int error)
{
    const QString shown = displayPath(folder);
    QString why;
    switch (error) {
    case ENOENT:
        why = QStringLiteral("フォルダが見つかりません。");
        break;
    case ENOTDIR:
        why = QStringLiteral("フォルダではありません。");
        break;
    case EACCES:
    case EPERM:
        why = QStringLiteral("読み取りの権限がありません。");
        break;
    default:
        why = QStringLiteral("システムのエラーです（%1）。").arg(QString::fromLocal8Bit(std::strerror(error)));
        break;
    }
    throw KinoruError(QStringLiteral("フォルダ「%1」の中身を読み込めません。%2").arg(shown, why));
}

bool isRegularFile(int dirFd, const dirent& entry)
{
    if (entry.d_type == DT_REG)
        return true;
    // Some file systems report DT_UNKNOWN, so those entries need a stat just as links do; any
    // other type is ruled out without one.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    // Follows a link: a link to a regular file counts, a dangling one does not.
    return fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void FileListBox::setPath(const QString& folder)
{
    // Drops trailing and doubled separators; the root stays "/".
    const QString normal = QDir::cleanPath(folder);
    if (normal.isEmpty())
        throw KinoruError(QStringLiteral("フォルダが指定されていないため、ファイルを一覧にできません。"));
    // Read into a local list first: if this throws, the old folder and names both remain.
    QStringList names = readFolder(normal, m_pattern);
    m_path = normal;
    m_names = std::move(names);
}

void FileListBox::setPattern(const QString& patternList)
{
    // Without a folder the pattern is only stored, for the next setPath. Otherwise it is stored
    // after the read, so a failure keeps the old pattern with the old names.
    if (!m_path.isEmpty())
        m_names = readFolder(m_path, patternList);
    m_pattern = patternList;
}

QString FileListBox::name(qint32 index) const
{
    if (index < 0 || index >= m_names.size())
        return {};
    return m_names[index];
}

QStringList FileListBox::readFolder(const QString& folder, const QString& patternList)
{
    DIR* dir = opendir(toNativePath(folder).constData());
    if (!dir)
        throwUnreadable(folder, errno);
    // The descriptor belongs to the directory stream and is closed by closedir.
    const int fd = dirfd(dir);
    QStringList names;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is reset before each call.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry)
            break;
        // Skips hidden files along with the entries "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        QString name = fromNativePath(QByteArray(entry->d_name));
        // The name is tested first, so a possible stat is spent only on names that match.
        if (matchesPatternList(name, patternList) && isRegularFile(fd, *entry))
            names.append(std::move(name));
    }
    // Saved before closedir, which may overwrite errno.
    const int error = errno;
    closedir(dir);
    if (error != 0)
        throwUnreadable(folder, error);
    sortNatural(names);
    return names;
}

} // namespace kinoru
