#include "ExternalFiles.h"

#include "MpvNames.h"
#include "platform/NativePath.h"
#include "platform/PathSeparator.h"

#include <sys/stat.h>

namespace kinoru {

namespace {

// The subtitle extensions libmpv loads beside a media file, in its order.
constexpr const char* kSubtitleExtensions[] = {"utf", "utf8", "utf-8", "idx", "sub", "srt", "rt", "ssa",
                                               "ass", "mks", "vtt", "sup", "scc", "smi", "lrc", "pgs"};

bool isRegularFile(const QString& path)
{
    struct stat st {};
    return ::stat(toNativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::vector<QString> externalSubtitleFiles(const QString& mediaPath)
{
    std::vector<QString> found;
    const qsizetype nameStart = mediaPath.lastIndexOf(kPathSeparator) + 1;
    const qsizetype dot = mediaPath.lastIndexOf(u'.');
    // The name without its last extension; a name without one (or only a leading
    // dot) is its own base.
    const QString base = dot > nameStart ? mediaPath.left(dot) : mediaPath;
    if (base.size() == nameStart)
        return found;  // no file name at all
    bool idxFound = false;
    for (const char* extension : kSubtitleExtensions) {
        const QString lower = QString::fromLatin1(extension);
        // Names as cameras and old archives write them, in either case.
        for (const QString& ext : {lower, lower.toUpper()}) {
            const QString candidate = base + u'.' + ext;
            if (candidate == mediaPath || !isRegularFile(candidate))
                continue;
            if (lower == u"sub" && idxFound)
                continue;
            idxFound = idxFound || lower == u"idx";
            found.push_back(candidate);
            break;  // on a file system that ignores case both spell the same file
        }
    }
    return found;
}

QList<QList<QByteArray>> subtitleAddCommands(const QString& mediaPath)
{
    QList<QList<QByteArray>> commands;
    for (const QString& file : externalSubtitleFiles(mediaPath))
        commands.append({mpv::kSubAdd, toNativePath(file), commands.isEmpty() ? mpv::kSubAddSelect : mpv::kSubAddAuto});
    return commands;
}

} // namespace kinoru
