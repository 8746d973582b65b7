#include "FfmpegApi.h"

#include "common/SharedLibrary.h"

namespace kinoru {

namespace {

// Each library's file name carries the major version of the headers above.
static_assert(runtimeLibrary(RuntimeLibraryId::Avutil).soVersion == LIBAVUTIL_VERSION_MAJOR);
static_assert(runtimeLibrary(RuntimeLibraryId::Avcodec).soVersion == LIBAVCODEC_VERSION_MAJOR);
static_assert(runtimeLibrary(RuntimeLibraryId::Avformat).soVersion == LIBAVFORMAT_VERSION_MAJOR);

FfmpegApi loadFfmpeg()
{
    const QString purpose = QStringLiteral("メディアの情報を読むライブラリ (FFmpeg) を使えません。");
    FfmpegApi api{};
    const SharedLibrary avutil(RuntimeLibraryId::Avutil, purpose);
    avutil.resolve(api.av_dict_get, "av_dict_get");
    avutil.resolve(api.av_dict_set, "av_dict_set");
    avutil.resolve(api.av_dict_free, "av_dict_free");
    avutil.resolve(api.av_strerror, "av_strerror");
    avutil.resolve(api.av_channel_layout_describe, "av_channel_layout_describe");
    const SharedLibrary avcodec(RuntimeLibraryId::Avcodec, purpose);
    avcodec.resolve(api.avcodec_get_name, "avcodec_get_name");
    avcodec.resolve(api.avcodec_descriptor_get, "avcodec_descriptor_get");
    const SharedLibrary avformat(RuntimeLibraryId::Avformat, purpose);
    avformat.resolve(api.avformat_open_input, "avformat_open_input");
    avformat.resolve(api.avformat_find_stream_info, "avformat_find_stream_info");
    avformat.resolve(api.avformat_close_input, "avformat_close_input");
    avformat.resolve(api.av_guess_frame_rate, "av_guess_frame_rate");
    return api;
}

} // namespace

const FfmpegApi& ffmpegApi()
{
    // Filled once; it only stands in for what the dynamic linker would have
    // bound at start-up, so it holds no state of the program's own.
    static const FfmpegApi api = loadFfmpeg();
    return api;
}

} // namespace kinoru
