/*
 * Gathers what a properties window shows about a path. readFileFacts first splits the path as raw
 * bytes, so name and folder are set even when stat fails. For a regular file, readHead's first
 * bytes then help the name decide the MIME type. A failed stat ends early with describeErrno's
 * text and a type guessed from the extension.
 */
#include "FileFacts.h"

#include <QMimeDatabase>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {

namespace {

QString describeErrno(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("ファイルが見つかりません。");
    case EACCES:
    case EPERM:
        return QStringLiteral("ファイルを読み取る権限がありません。");
    default:
        return QStringLiteral("ファイルの情報を読み取れませんでした（%1）。").arg(QString::fromLocal8Bit(std::strerror(code)));
    }
}

QByteArray readHead(const QByteArray& nativePath)
{
    QByteArray head;
    // O_NONBLOCK keeps the open from waiting if the path has become a FIFO since stat; O_NOCTTY
    // keeps a terminal from becoming the process's controlling one.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return head;
    head.resize(4096);
    const ssize_t got = ::read(fd, head.data(), size_t(head.size()));
    ::close(fd);
    // A failed read gives -1 and an empty file 0; both end as an empty array, not as 4096 unfilled
    // bytes.
    head.resize(got > 0 ? qsizetype(got) : 0);
    return head;
}

} // namespace

FileFacts readFileFacts(const QByteArray& nativePath)
{
    FileFacts facts;
    QByteArray trimmed = nativePath;
    // "/a/b//" becomes "/a/b", so the name is b and the folder /a. The size test keeps "/" itself
    // from being emptied.
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    facts.name = QString::fromUtf8(slash < 0 ? trimmed : trimmed.mid(slash + 1));
    facts.folder = QString::fromUtf8(slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : trimmed.left(slash));

    QMimeDatabase mimes;
    struct stat st{};
    if (::stat(nativePath.constData(), &st) != 0) {
        // errno is taken right after stat, before another call can change it.
        facts.error = describeErrno(errno);
        const QMimeType guess = mimes.mimeTypeForFile(facts.name, QMimeDatabase::MatchExtension);
        facts.mimeType = guess.name();
        facts.mimeComment = guess.comment();
        return facts;
    }
    facts.readable = true;
    facts.regularFile = S_ISREG(st.st_mode);
    facts.size = qint64(st.st_size);
    facts.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    // Only regular files are read for their content; a FIFO would block.
    const QMimeType type = facts.regularFile ? mimes.mimeTypeForFileNameAndData(facts.name, readHead(nativePath))
                           : S_ISDIR(st.st_mode) ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
                                                 : mimes.mimeTypeForFile(facts.name, QMimeDatabase::MatchExtension);
    facts.mimeType = type.name();
    facts.mimeComment = type.comment();
    return facts;
}

} // namespace kinoru
