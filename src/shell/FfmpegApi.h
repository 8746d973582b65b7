#pragma once
// The FFmpeg functions the properties window calls, reached through a table
// filled when FFmpeg's libraries are loaded at the first file shown there
// rather than at start-up. The signatures come from FFmpeg's own headers.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace kinoru {

struct FfmpegApi {
    // libavutil
    decltype(&::av_dict_get) av_dict_get;
    decltype(&::av_dict_set) av_dict_set;
    decltype(&::av_dict_free) av_dict_free;
    decltype(&::av_strerror) av_strerror;
    decltype(&::av_channel_layout_describe) av_channel_layout_describe;
    // libavcodec
    decltype(&::avcodec_get_name) avcodec_get_name;
    decltype(&::avcodec_descriptor_get) avcodec_descriptor_get;
    // libavformat
    decltype(&::avformat_open_input) avformat_open_input;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info;
    decltype(&::avformat_close_input) avformat_close_input;
    decltype(&::av_guess_frame_rate) av_guess_frame_rate;
};

// Loads the libraries on the first call and returns the same table after
// that. Throws KinoruError, in words for the user, when one cannot be loaded;
// the next call tries again.
const FfmpegApi& ffmpegApi();

} // namespace kinoru
