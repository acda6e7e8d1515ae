#include "tests/render/clip_reading.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace {

void check(int result, const std::string& doing) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error("cannot " + doing + ": " + text);
    }
}

struct Decoder {
    AVFormatContext* demuxer = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* converter = nullptr;
    ~Decoder() {
        sws_freeContext(converter);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&demuxer);
    }
};

int sws_colour_space(AVColorSpace space) {
    switch (space) {
        case AVCOL_SPC_BT709:
            return SWS_CS_ITU709;
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M:
            return SWS_CS_ITU601;
        case AVCOL_SPC_BT2020_NCL:
            return SWS_CS_BT2020;
        default:
            return SWS_CS_DEFAULT;
    }
}

RgbPicture to_rgb(Decoder& d) {
    const AVFrame& f = *d.frame;
    d.converter = sws_getCachedContext(
        d.converter, f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width, f.height,
        AV_PIX_FMT_RGB24, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!d.converter) throw std::runtime_error("cannot convert a decoded frame");
    const bool yuv = !(av_pix_fmt_desc_get(static_cast<AVPixelFormat>(f.format))->flags &
                       (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL));
    if (yuv) {
        const int* matrix = sws_getCoefficients(sws_colour_space(f.colorspace));
        sws_setColorspaceDetails(d.converter, matrix, f.color_range == AVCOL_RANGE_JPEG, matrix, 1,
                                 0, 1 << 16, 1 << 16);
    }
    RgbPicture picture;
    picture.width = f.width;
    picture.height = f.height;
    picture.rgb.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height) * 3);
    uint8_t* planes[] = {picture.rgb.data()};
    const int strides[] = {3 * f.width};
    sws_scale(d.converter, f.data, f.linesize, 0, f.height, planes, strides);
    return picture;
}

}  // namespace

DecodedClip read_clip(const std::string& path) {
    Decoder d;
    if (!d.packet || !d.frame) throw std::runtime_error("out of memory");
    check(avformat_open_input(&d.demuxer, path.c_str(), nullptr, nullptr), "open " + path);
    check(avformat_find_stream_info(d.demuxer, nullptr), "read " + path);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(d.demuxer, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    check(index, "find the video in " + path);
    const AVStream* stream = d.demuxer->streams[index];
    d.decoder = avcodec_alloc_context3(codec);
    check(avcodec_parameters_to_context(d.decoder, stream->codecpar), "set up the decoder");
    check(avcodec_open2(d.decoder, codec, nullptr), "start the decoder");

    DecodedClip clip;
    clip.codec = codec->name;
    clip.colour_matrix = av_color_space_name(stream->codecpar->color_space);
    clip.colour_range = av_color_range_name(stream->codecpar->color_range);
    clip.width = stream->codecpar->width;
    clip.height = stream->codecpar->height;
    const auto receive = [&] {
        while (true) {
            const int got = avcodec_receive_frame(d.decoder, d.frame);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            check(got, "decode " + path);
            clip.pixel_format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(d.frame->format));
            clip.frames.push_back(to_rgb(d));
            const AVFrame& f = *d.frame;
            if (f.format == AV_PIX_FMT_YUV420P) {
                std::vector<uint8_t> luma;
                for (int row = 0; row < f.height; ++row)
                    luma.insert(luma.end(), f.data[0] + row * f.linesize[0],
                                f.data[0] + row * f.linesize[0] + f.width);
                clip.luma.push_back(std::move(luma));
            }
            clip.seconds.push_back(static_cast<double>(d.frame->best_effort_timestamp) *
                                   av_q2d(stream->time_base));
            av_frame_unref(d.frame);
        }
    };
    clip.transfer = av_color_transfer_name(stream->codecpar->color_trc);
    int64_t first = INT64_MAX, end = INT64_MIN;
    while (av_read_frame(d.demuxer, d.packet) >= 0) {
        if (d.packet->stream_index == index) {
            first = std::min(first, d.packet->pts);
            end = std::max(end, d.packet->pts + d.packet->duration);
            check(avcodec_send_packet(d.decoder, d.packet), "decode " + path);
            receive();
        }
        av_packet_unref(d.packet);
    }
    check(avcodec_send_packet(d.decoder, nullptr), "finish decoding " + path);
    receive();
    // What the container says, which players show; else where the last
    // frame ends.
    if (d.demuxer->duration != AV_NOPTS_VALUE)
        clip.duration = static_cast<double>(d.demuxer->duration) / AV_TIME_BASE;
    else if (first <= end)
        clip.duration = static_cast<double>(end - first) * av_q2d(stream->time_base);
    return clip;
}

DecodedClip read_webp_animation(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (!file && !file.eof()) throw std::runtime_error("cannot read " + path);
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info))
        throw std::runtime_error(path + " is not an animated WebP");
    DecodedClip clip;
    clip.codec = "webp";
    clip.pixel_format = "rgba";
    clip.colour_matrix = "unknown";
    clip.colour_range = "pc";
    clip.width = static_cast<int>(info.canvas_width);
    clip.height = static_cast<int>(info.canvas_height);
    // The decoder gives each frame's end time; a frame starts where the one
    // before ends.
    int start_ms = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        uint8_t* rgba = nullptr;
        int end_ms = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &rgba, &end_ms))
            throw std::runtime_error("cannot decode a frame of " + path);
        RgbPicture picture;
        picture.width = clip.width;
        picture.height = clip.height;
        const size_t pixels = static_cast<size_t>(clip.width) * static_cast<size_t>(clip.height);
        picture.rgb.resize(pixels * 3);
        for (size_t i = 0; i < pixels; ++i)
            for (size_t channel = 0; channel < 3; ++channel)
                picture.rgb[i * 3 + channel] = rgba[i * 4 + channel];
        clip.frames.push_back(std::move(picture));
        clip.seconds.push_back(start_ms / 1000.0);
        start_ms = end_ms;
    }
    clip.duration = start_ms / 1000.0;
    return clip;
}
