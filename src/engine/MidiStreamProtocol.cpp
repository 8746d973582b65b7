/*
 * Connects libmpv's C stream callbacks to a MidiPcmStream, which travels as the opaque cookie.
 * midiStreamUri() encodes a path, and openStream() decodes it and builds the stream that the read,
 * seek and size callbacks then use. closeStream() ends its life.
 */
#include "MidiStreamProtocol.h"

#include "MidiStreamFailures.h"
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
    // The cap of 1 << 30 keeps the unsigned 64-bit request within qint64; a shorter read is
    // allowed.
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
    // Ownership passed to libmpv when openStream() succeeded, so the stream is deleted here.
    delete streamOf(cookie);
}

int openStream(void* failures, char* uri, mpv_stream_cb_info* info)
{
    if (std::strncmp(uri, kUriPrefix, sizeof kUriPrefix - 1) != 0)
        return MPV_ERROR_LOADING_FAILED;
    // These exceptions become error codes here because they must not unwind into libmpv's C code.
    try {
        // Read and parsed here, off the GUI thread, within the reader's bounds.
        info->cookie =
            new MidiPcmStream(fromNativePath(QByteArray::fromPercentEncoding(QByteArray(uri + sizeof kUriPrefix - 1))));
    } catch (const KinoruError& e) {
        // libmpv only learns that it cannot be opened; the player shows why.
        static_cast<MidiStreamFailures*>(failures)->leave(uri, e.message());
        return MPV_ERROR_LOADING_FAILED;
    } catch (const std::bad_alloc&) {
        return MPV_ERROR_NOMEM;
    }
    // Reached once the cookie holds a stream, so no callback sees a missing one.
    info->read_fn = &readStream;
    info->seek_fn = &seekStream;
    info->size_fn = &streamSize;
    info->close_fn = &closeStream;
    return 0;
}

} // namespace

void registerMidiProtocol(mpv_handle* mpv, MidiStreamFailures& failures)
{
    // The protocol name goes without "://", which kUriPrefix includes; the two must agree.
    const int rc = mpvApi().stream_cb_add_ro(mpv, kMidiProtocol, &failures, &openStream);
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
