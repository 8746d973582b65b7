/*
 * Reads one media file through the FFmpeg function table and copies what it finds into plain Qt
 * values. probeMedia loads the table, opens the file, has FFmpeg examine the streams, fills the
 * result and closes the file, in that order. The helpers above it call the table with no catch of
 * their own, so they count on probeMedia having loaded it first. A failure on the way returns
 * early with a message in error and probed still false.
 */
#include "MediaFacts.h"

#include "FfmpegApi.h"
#include "common/KinoruError.h"

namespace kinoru {

namespace {

// A missing key and a value of only white space both come back empty, and probeMedia's fallback to
// the audio stream's tags relies on that.
QString tag(const AVDictionary* dict, const char* key)
{
    const AVDictionaryEntry* entry = ffmpegApi().av_dict_get(dict, key, nullptr, 0);  // keys match case-insensitively
    return entry ? QString::fromUtf8(entry->value).trimmed() : QString();
}

StreamFacts::Kind kindOf(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO: return StreamFacts::Kind::Video;
    case AVMEDIA_TYPE_AUDIO: return StreamFacts::Kind::Audio;
    case AVMEDIA_TYPE_SUBTITLE: return StreamFacts::Kind::Subtitle;
    case AVMEDIA_TYPE_DATA: return StreamFacts::Kind::Data;
    case AVMEDIA_TYPE_ATTACHMENT: return StreamFacts::Kind::Attachment;
    default: return StreamFacts::Kind::Other;
    }
}

StreamFacts describeStream(AVFormatContext* context, AVStream* stream)
{
    const AVCodecParameters* par = stream->codecpar;
    StreamFacts facts;
    facts.kind = kindOf(par->codec_type);
    // FFmpeg presents an attached picture as a video stream, so this flag is what tells a cover
    // from real video.
    facts.coverArt = (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    facts.codec = QString::fromUtf8(ffmpegApi().avcodec_get_name(par->codec_id));
    if (const AVCodecDescriptor* descriptor = ffmpegApi().avcodec_descriptor_get(par->codec_id); descriptor && descriptor->long_name)
        facts.codecLongName = QString::fromUtf8(descriptor->long_name);
    if (facts.kind == StreamFacts::Kind::Video) {
        facts.width = par->width;
        facts.height = par->height;
        const AVRational rate = ffmpegApi().av_guess_frame_rate(context, stream, nullptr);
        // A cover is a still picture, so its rate stays 0. The checks also keep av_q2d from
        // dividing by zero; 30000/1001 gives about 29.97.
        if (!facts.coverArt && rate.num > 0 && rate.den > 0)
            facts.frameRate = av_q2d(rate);
    } else if (facts.kind == StreamFacts::Kind::Audio) {
        facts.sampleRate = par->sample_rate;
        facts.channels = par->ch_layout.nb_channels;
        char layout[128] = {};
        // An unspecified order carries a channel count but no speaker positions, so the name stays
        // empty while channels still holds the count.
        if (par->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC
            && ffmpegApi().av_channel_layout_describe(&par->ch_layout, layout, sizeof layout) > 0)
            facts.channelLayout = QString::fromUtf8(layout);
    }
    return facts;
}

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpegApi().av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

MediaFacts probeMedia(const QByteArray& nativePath)
{
    MediaFacts facts;
    try {
        // Called only so that a loading failure surfaces here and becomes a message instead of an
        // exception.
        ffmpegApi();
    } catch (const KinoruError& error) {
        facts.error = error.message();  // the file facts still show
        return facts;
    }
    // "file:" and the whitelist keep a name such as "concat:..." or "http:..."
    // from being read as anything but a local file.
    const QByteArray url = QByteArrayLiteral("file:") + nativePath;
    AVDictionary* options = nullptr;
    ffmpegApi().av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    const int opened = ffmpegApi().avformat_open_input(&context, url.constData(), nullptr, &options);
    // Opening leaves the entries it did not use in options, so the dictionary is freed whether or
    // not the open worked.
    ffmpegApi().av_dict_free(&options);
    // A failed open has already freed the context, so there is nothing to close here, unlike in
    // the next failure.
    if (opened < 0) {
        facts.error = QStringLiteral("メディアとして読み取れませんでした（%1）。").arg(errorText(opened));
        return facts;
    }
    const int found = ffmpegApi().avformat_find_stream_info(context, nullptr);
    if (found < 0) {
        facts.error = QStringLiteral("ストリームの情報を読み取れませんでした（%1）。").arg(errorText(found));
        ffmpegApi().avformat_close_input(&context);
        return facts;
    }
    facts.probed = true;
    facts.container = QString::fromUtf8(context->iformat->name);
    if (context->iformat->long_name)
        facts.containerLongName = QString::fromUtf8(context->iformat->long_name);
    // The duration counts in units of 1/AV_TIME_BASE second: 2500000 becomes 2.5. An unknown one
    // leaves the default of -1.
    if (context->duration != AV_NOPTS_VALUE && context->duration >= 0)
        facts.durationSeconds = double(context->duration) / AV_TIME_BASE;
    facts.bitRate = context->bit_rate > 0 ? context->bit_rate : 0;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        facts.streams.append(describeStream(context, context->streams[i]));
    // An unsuitable picture is passed over, not the end of the search: a later stream may still
    // supply the cover.
    for (unsigned i = 0; i < context->nb_streams && facts.cover.isEmpty(); ++i) {
        const AVStream* stream = context->streams[i];
        const AVPacket& picture = stream->attached_pic;
        if (!(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) || !picture.data || picture.size <= 0
            || picture.size > kMaxCoverBytes)
            continue;
        const AVCodecID codec = stream->codecpar->codec_id;
        if (codec != AV_CODEC_ID_MJPEG && codec != AV_CODEC_ID_PNG)
            continue;
        // This constructor copies the bytes, which the cover needs because the packet's data goes
        // when the context is closed.
        facts.cover = QByteArray(reinterpret_cast<const char*>(picture.data), picture.size);
        facts.coverSuffix = codec == AV_CODEC_ID_PNG ? QStringLiteral("png") : QStringLiteral("jpg");
    }

    facts.title = tag(context->metadata, "title");
    facts.artist = tag(context->metadata, "artist");
    facts.album = tag(context->metadata, "album");
    // Ogg and some others keep the tags on the first audio stream instead.
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        // Each tag falls back separately: a file with its own title but no artist keeps that title
        // and takes the stream's artist.
        if (facts.title.isEmpty()) facts.title = tag(stream->metadata, "title");
        if (facts.artist.isEmpty()) facts.artist = tag(stream->metadata, "artist");
        if (facts.album.isEmpty()) facts.album = tag(stream->metadata, "album");
        break;
    }
    ffmpegApi().avformat_close_input(&context);
    return facts;
}

} // namespace kinoru
