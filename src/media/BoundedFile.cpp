/*
 * Reads outside files through POSIX calls, either whole within a limit or just their first bytes.
 * Both readers hand the descriptor to a small owner that closes it on every way out, a throw
 * included. The whole-file reader examines the descriptor it has already opened rather than the
 * path, so its checks and its reading concern the same file.
 */
#include "BoundedFile.h"

#include "common/KinoruError.h"
#include "platform/NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Not copyable, since two owners would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString sizeInWords(qint64 bytes)
{
    // Integer division rounds down: 1572864 bytes (1.5 MB) become "1 MB", and 500 bytes become "0
    // KB".
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 KB").arg(bytes / 1024);
}

QByteArray readFileStart(const QString& path, int count)
{
    const FileDescriptor fd(::open(toNativePath(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return {};
    QByteArray bytes(count, '\0');
    const ssize_t got = ::read(fd.get(), bytes.data(), size_t(count));
    // One read may bring fewer bytes than asked for; an error (-1) gives an empty result.
    return bytes.left(got > 0 ? qsizetype(got) : 0);
}

QByteArray readBoundedFile(const QString& path, qint64 maxBytes)
{
    // Non-blocking open: a FIFO opens at once instead of waiting for a writer,
    // and is then refused as not a regular file.
    const FileDescriptor fd(::open(toNativePath(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        throw KinoruError(QStringLiteral("ファイルを開けませんでした: %1").arg(systemReason(errno)));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw KinoruError(QStringLiteral("ファイルを調べられませんでした: %1").arg(systemReason(errno)));
    if (!S_ISREG(info.st_mode))
        throw KinoruError(QStringLiteral("通常のファイルではありません。"));
    if (info.st_size > maxBytes)
        throw KinoruError(QStringLiteral("ファイルが大きすぎます (%1 を超えています)。").arg(sizeInWords(maxBytes)));

    // Read to the end, still within the cap: the file may grow while it is read.
    QByteArray bytes;
    // The size was checked against the cap just above, so this cannot reserve more than maxBytes.
    bytes.reserve(qsizetype(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw KinoruError(QStringLiteral("ファイルを読めませんでした: %1").arg(systemReason(errno)));
        }
        if (got == 0)
            break;
        // Tested before appending, so the buffer stays within the cap. With a cap of 1048576 and
        // 983040 bytes held, a full chunk of 65536 just fits; one byte more throws.
        if (bytes.size() + got > maxBytes)
            throw KinoruError(QStringLiteral("ファイルが大きすぎます (%1 を超えています)。").arg(sizeInWords(maxBytes)));
        bytes.append(chunk, got);
    }
    return bytes;
}

} // namespace kinoru
