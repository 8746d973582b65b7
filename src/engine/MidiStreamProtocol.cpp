#include "MidiStreamProtocol.h"

#include "MidiSongHandoff.h"
#include "MpvApi.h"
#include "MpvErrorText.h"
#include "common/KinoruError.h"
#include "media/MidiPcmStream.h"
#include "platform/NativePath.h"

#include <cstring>

namespace kinoru {

namespace {

constexpr char kUriPrefix[] = "kinoru-midi://";

MidiPcmStream* streamOf(void* cookie)
{
    return static_cast<MidiPcmStream*>(cookie);
}

int64_t readStream(void* cookie, char* buffer, uint64_t bytes)
{
    return streamOf(cookie)->read(buffer, qint64(std::min<uint64_t>(bytes, 1 << 30)));
}

int64_t seekStream(void* cookie, int64_t offset)
{
    return streamOf(cookie)->seek(offset) ? offset : int64_t(MPV_ERROR_GENERIC);
}

int64_t streamSize(void* cookie)
{
    return streamOf(cookie)->size();
}

void closeStream(void* cookie)
{
    delete streamOf(cookie);
}

int openStream(void* songs, char* uri, mpv_stream_cb_info* info)
{
    if (std::strncmp(uri, kUriPrefix, sizeof kUriPrefix - 1) != 0)
        return MPV_ERROR_LOADING_FAILED;
    try {
        // The song the player read as it checked the file, else the file read here.
        if (const std::shared_ptr<const MidiSong> song = static_cast<MidiSongHandoff*>(songs)->take(uri))
            info->cookie = new MidiPcmStream(*song);
        else
            info->cookie = new MidiPcmStream(
                fromNativePath(QByteArray::fromPercentEncoding(QByteArray(uri + sizeof kUriPrefix - 1))));
    } catch (const KinoruError&) {
        // The player checked the file on the GUI thread and showed why it cannot
        // play; here libmpv only learns that it cannot be opened.
        return MPV_ERROR_LOADING_FAILED;
    } catch (const std::bad_alloc&) {
        return MPV_ERROR_NOMEM;
    }
    info->read_fn = &readStream;
    info->seek_fn = &seekStream;
    info->size_fn = &streamSize;
    info->close_fn = &closeStream;
    return 0;
}

} // namespace

void registerMidiProtocol(mpv_handle* mpv, MidiSongHandoff& songs)
{
    const int rc = mpvApi().stream_cb_add_ro(mpv, kMidiProtocol, &songs, &openStream);
    if (rc < 0)
        throw KinoruError(QStringLiteral("MIDI の再生を用意できませんでした: %1").arg(mpvErrorText(rc)));
}

QByteArray midiStreamUri(const QString& path)
{
    return midiStreamUri(toNativePath(path));
}

QByteArray midiStreamUri(const QByteArray& nativePath)
{
    return kUriPrefix + nativePath.toPercentEncoding("/");
}

} // namespace kinoru
