#include "PlayableFile.h"

#include "MediaFileCheck.h"
#include "media/AsfReferenceParser.h"
#include "media/MetafileBudget.h"
#include "media/RiffMidi.h"
#include "media/SoundFontChoice.h"
#include "platform/NativePath.h"

#include <fcntl.h>
#include <unistd.h>

namespace kinoru {

namespace {

// Enough for a MIDI or RIFF RMID header, and for an ASF reference file's first
// line after a byte-order mark and blank lines.
constexpr int kStartBytes = 64;

QString lowerSuffix(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// The file's first bytes, or nothing when it cannot be read. It is known to be
// a regular file; O_NONBLOCK keeps a file swapped for a FIFO meanwhile from blocking.
QByteArray readStart(const QByteArray& nativePath)
{
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray start(kStartBytes, '\0');
    const ssize_t got = ::read(fd, start.data(), size_t(start.size()));
    ::close(fd);
    start.truncate(got < 0 ? 0 : qsizetype(got));
    return start;
}

PlayableFile::Kind kindOf(const QString& path, const QByteArray& nativePath, MetafileBudget* budget)
{
    const QString suffix = lowerSuffix(path);
    if (suffix == u"asx" || suffix == u"wax" || suffix == u"ram")
        return PlayableFile::Kind::Metafile;
    if (suffix == u"mid" || suffix == u"midi" || suffix == u"kar" || suffix == u"rmi")
        return PlayableFile::Kind::Midi;
    const QByteArray start = readStart(nativePath);
    if (budget)
        budget->spendBytes(start.size());
    if (start.startsWith("MThd") || isRiffMidi(start))
        return PlayableFile::Kind::Midi;
    if (suffix == u"asf" && isAsfReference(start))
        return PlayableFile::Kind::Metafile;
    return PlayableFile::Kind::Media;
}

} // namespace

PlayableFile inspectFile(const QString& path, MetafileBudget* budget)
{
    PlayableFile file;
    file.path = path;
    file.nativePath = toNativePath(path);
    checkMediaFile(path, file.nativePath);
    file.kind = kindOf(path, file.nativePath, budget);
    return file;
}

PlayableFile classifyFile(const QString& path)
{
    PlayableFile file = inspectFile(path, nullptr);
    if (file.kind == PlayableFile::Kind::Midi)
        chooseSystemSoundFont();  // throws when there is none to synthesize with
    return file;
}

} // namespace kinoru
