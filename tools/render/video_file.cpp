#include "tools/render/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>

#include "tools/render/atomic_file.h"
#include "tools/render/encode_error.h"

namespace {

struct VideoCodec {
    const char* muxer;
    const char* encoder;
    int worst_crf;  // the encoder's CRF scale runs from 0 (best) to this
};

VideoCodec codec_for(OutputFormat format) {
    if (format == OutputFormat::webm) return {"webm", "libvpx-vp9", 63};
    return {"mp4", "libx264", 51};
}

}  // namespace

std::vector<uint8_t> yuv420_bt709(const offscreen::Frame& frame) {
    const int width = frame.width, height = frame.height;
    const size_t luma = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t chroma = luma / 4;
    std::vector<uint8_t> yuv(luma + 2 * chroma);
    // One converter per thread, kept while the size stays the same.
    thread_local SwsContext* converter = nullptr;
    converter = sws_getCachedContext(converter, width, height, AV_PIX_FMT_RGBA, width, height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr,
                                     nullptr, nullptr);
    if (!converter) throw EncodeError("cannot convert frames to 4:2:0");
    // Full-range RGB in, BT.709 limited range out.
    sws_setColorspaceDetails(converter, sws_getCoefficients(SWS_CS_ITU709), 1,
                             sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    // The frame runs bottom-up: start at its top row and step backwards.
    const uint8_t* top = frame.rgba.data() + (luma - static_cast<size_t>(width)) * 4;
    const uint8_t* source[] = {top};
    const int source_stride[] = {-4 * width};
    uint8_t* planes[] = {yuv.data(), yuv.data() + luma, yuv.data() + luma + chroma};
    const int strides[] = {width, width / 2, width / 2};
    sws_scale(converter, source, source_stride, 0, height, planes, strides);
    return yuv;
}

struct VideoFile::Parts {
    AtomicFile file;
    AVFormatContext* muxer = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;

    explicit Parts(const std::string& path) : file(path) {}
    ~Parts() {
        av_packet_free(&packet);
        av_frame_free(&picture);
        avcodec_free_context(&encoder);
        if (muxer) avio_closep(&muxer->pb);
        avformat_free_context(muxer);
    }

    // Writes every packet the encoder has ready.
    void drain() {
        while (true) {
            const int result = avcodec_receive_packet(encoder, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
            check_av(result, "encode a frame");
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check_av(av_interleaved_write_frame(muxer, packet), "write to the clip");
        }
    }
};

VideoFile::VideoFile(const RenderOptions& options) : parts_(std::make_unique<Parts>(options.out)) {
    // Encoders report on standard error; a failure here is reported on one
    // line by the caller instead.
    av_log_set_level(AV_LOG_QUIET);
    const VideoCodec codec = codec_for(options.format);
    Parts& p = *parts_;
    check_av(avformat_alloc_output_context2(&p.muxer, nullptr, codec.muxer,
                                            p.file.temporary_path().c_str()),
             std::string("make a ") + codec.muxer + " file");
    const AVCodec* encoder = avcodec_find_encoder_by_name(codec.encoder);
    if (!encoder) throw EncodeError(std::string("this FFmpeg has no ") + codec.encoder);
    p.encoder = avcodec_alloc_context3(encoder);
    p.stream = avformat_new_stream(p.muxer, nullptr);
    p.picture = av_frame_alloc();
    p.packet = av_packet_alloc();
    if (!p.encoder || !p.stream || !p.picture || !p.packet) throw EncodeError("out of memory");

    AVCodecContext& e = *p.encoder;
    e.width = options.width;
    e.height = options.height;
    e.pix_fmt = AV_PIX_FMT_YUV420P;
    e.framerate = av_d2q(options.fps, 1 << 20);
    e.time_base = av_inv_q(e.framerate);
    e.sample_aspect_ratio = AVRational{1, 1};
    e.color_range = AVCOL_RANGE_MPEG;
    e.colorspace = AVCOL_SPC_BT709;
    e.color_primaries = AVCOL_PRI_BT709;
    e.color_trc = AVCOL_TRC_IEC61966_2_1;  // the pictures are sRGB, as drawn
    e.thread_count = 0;                    // one thread a core
    if (p.muxer->oformat->flags & AVFMT_GLOBALHEADER) e.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    const int quality = options.quality.value_or(default_video_quality);
    const long crf = std::lround(codec.worst_crf * (100 - quality) / 100.0);
    AVDictionary* settings = nullptr;
    av_dict_set_int(&settings, "crf", crf, 0);
    if (options.format == OutputFormat::webm) {
        // Constant quality, and the fastest real-time speed, one row of
        // blocks a thread.
        av_dict_set(&settings, "b", "0", 0);
        av_dict_set(&settings, "deadline", "realtime", 0);
        av_dict_set(&settings, "cpu-used", "8", 0);
        av_dict_set(&settings, "row-mt", "1", 0);
    } else {
        av_dict_set(&settings, "preset", "superfast", 0);
    }
    const int opened = avcodec_open2(p.encoder, encoder, &settings);
    av_dict_free(&settings);
    check_av(opened, std::string("start the ") + codec.encoder + " encoder");
    check_av(avcodec_parameters_from_context(p.stream->codecpar, p.encoder), "describe the stream");
    p.stream->time_base = e.time_base;
    p.stream->avg_frame_rate = e.framerate;

    // The temporary is reopened by name: the muxer seeks back to fill in
    // sizes, which a stream of its own does best.
    const int reopened = p.file.reopen(
        [&](const char* path) { return avio_open(&p.muxer->pb, path, AVIO_FLAG_WRITE); });
    check_av(reopened, "write '" + options.out + "'");
    // An .mp4 with its index in front plays while it downloads; the muxer
    // moves the index there at the end, rereading the temporary by name.
    AVDictionary* muxer_settings = nullptr;
    if (options.format == OutputFormat::mp4)
        av_dict_set(&muxer_settings, "movflags", "+faststart", 0);
    const int header = avformat_write_header(p.muxer, &muxer_settings);
    av_dict_free(&muxer_settings);
    check_av(header, "write the clip's header");

    p.picture->format = e.pix_fmt;
    p.picture->width = e.width;
    p.picture->height = e.height;
    p.picture->color_range = e.color_range;
    p.picture->colorspace = e.colorspace;
    p.picture->color_primaries = e.color_primaries;
    p.picture->color_trc = e.color_trc;
}

VideoFile::~VideoFile() = default;

void VideoFile::add(const std::vector<uint8_t>& yuv, int number) {
    Parts& p = *parts_;
    check_av(av_image_fill_arrays(p.picture->data, p.picture->linesize, yuv.data(),
                                  AV_PIX_FMT_YUV420P, p.picture->width, p.picture->height, 1),
             "lay out a frame");
    p.picture->pts = number;
    check_av(avcodec_send_frame(p.encoder, p.picture), "encode a frame");
    p.drain();
}

void VideoFile::finish() {
    Parts& p = *parts_;
    check_av(avcodec_send_frame(p.encoder, nullptr), "end the clip");
    p.drain();
    check_av(av_write_trailer(p.muxer), "write the clip's index");
    check_av(avio_closep(&p.muxer->pb), "write '" + p.file.temporary_path() + "'");
    p.file.commit();
}
