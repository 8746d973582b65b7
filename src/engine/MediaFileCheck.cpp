/*
 * Tests a path in a fixed order, existence, then file type, then read permission; the first test
 * that fails decides the message thrown, and a normal return means all three passed.
 */
#include "MediaFileCheck.h"

#include "common/KinoruError.h"
#include "platform/DisplayPath.h"
#include "platform/NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {

void checkMediaFile(const QString& path)
{
    checkMediaFile(path, toNativePath(path));
}

void checkMediaFile(const QString& path, const QByteArray& native)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes and a dangling one counts as
    // missing.
    if (::stat(native.constData(), &st) != 0) {
        // ENOTDIR means a parent in the path is not a directory.
        if (errno == ENOENT || errno == ENOTDIR)
            throw KinoruError(QStringLiteral("ファイル「%1」が見つかりません。").arg(displayPath(path)));
        throw KinoruError(QStringLiteral("ファイル「%1」を調べられません: %2").arg(displayPath(path), QString::fromLocal8Bit(strerror(errno))));
    }
    if (!S_ISREG(st.st_mode))
        throw KinoruError(QStringLiteral("「%1」は通常のファイルではないため再生できません。").arg(displayPath(path)));
    // By the effective ids, as the open that follows will be checked.
    if (::faccessat(AT_FDCWD, native.constData(), R_OK, AT_EACCESS) != 0)
        throw KinoruError(QStringLiteral("ファイル「%1」を読み取る権限がありません。").arg(displayPath(path)));
}

} // namespace kinoru
