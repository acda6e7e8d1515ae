#include "tools/render/video_file.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <string>

#include "tools/render/atomic_file.h"
#include "tools/render/encode_error.h"
#include "tools/render/ffmpeg_objects.h"

namespace {

// One of FFmpeg's named options of an encoder or a muxer.
struct Setting {
    const char* name;
    const char* value;
};

struct VideoCodec {
    const char* muxer;
    const char* encoder;
    int worst_crf;                          // the encoder's CRF scale runs from 0 (best) to this
    std::vector<Setting> encoder_settings;  // besides the CRF
    std::vector<Setting> muxer_settings;
};

const VideoCodec h264{"mp4",
                      "libx264",
                      51,
                      {{"preset", "superfast"}},
                      // An .mp4 with its index in front plays while it
                      // downloads; the muxer moves the index there at the
                      // end, rereading the temporary by name.
                      {{"movflags", "+faststart"}}};

// Constant quality, and the fastest real-time speed, one row of blocks a
// thread.
const VideoCodec vp9{"webm",
                     "libvpx-vp9",
                     63,
                     {{"b", "0"}, {"deadline", "realtime"}, {"cpu-used", "8"}, {"row-mt", "1"}},
                     {}};

void add_settings(AVDictionary** dictionary, const std::vector<Setting>& settings) {
    for (const Setting& setting : settings) av_dict_set(dictionary, setting.name, setting.value, 0);
}

class VideoFile final : public ClipWriter {
public:
    VideoFile(const ClipSettings& settings, const VideoCodec& codec);
    void add(const std::vector<uint8_t>& yuv, int number, int pass) override;
    void finish() override;

private:
    // Writes every packet the encoder has ready.
    void drain();

    AtomicFile file_;
    OwnedMuxer muxer_;
    OwnedEncoder encoder_;
    AVStream* stream_ = nullptr;  // the muxer's
    OwnedFrame picture_;
    OwnedPacket packet_;
};

VideoFile::VideoFile(const ClipSettings& settings, const VideoCodec& codec) : file_(settings.path) {
    // Encoders report on standard error; a failure here is reported on one
    // line by the caller instead.
    av_log_set_level(AV_LOG_QUIET);
    check_av(make_muxer(muxer_, codec.muxer, file_.temporary_path()),
             std::string("make a ") + codec.muxer + " file");
    const AVCodec* encoder = avcodec_find_encoder_by_name(codec.encoder);
    if (!encoder) throw EncodeError(std::string("this FFmpeg has no ") + codec.encoder);
    encoder_.reset(avcodec_alloc_context3(encoder));
    stream_ = avformat_new_stream(muxer_.get(), nullptr);
    picture_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!encoder_ || !stream_ || !picture_ || !packet_) throw EncodeError("out of memory");

    AVCodecContext& e = *encoder_;
    e.width = settings.width;
    e.height = settings.height;
    e.pix_fmt = AV_PIX_FMT_YUV420P;
    e.framerate = av_d2q(settings.fps, 1 << 20);
    e.time_base = av_inv_q(e.framerate);
    e.sample_aspect_ratio = AVRational{1, 1};
    e.color_range = AVCOL_RANGE_MPEG;
    e.colorspace = AVCOL_SPC_BT709;
    e.color_primaries = AVCOL_PRI_BT709;
    e.color_trc = AVCOL_TRC_IEC61966_2_1;  // the pictures are sRGB, as drawn
    e.thread_count = 0;                    // one thread a core
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) e.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    const long crf = std::lround(codec.worst_crf * (100 - settings.quality.value()) / 100.0);
    AVDictionary* encoder_settings = nullptr;
    av_dict_set_int(&encoder_settings, "crf", crf, 0);
    add_settings(&encoder_settings, codec.encoder_settings);
    const int opened = avcodec_open2(&e, encoder, &encoder_settings);
    av_dict_free(&encoder_settings);
    check_av(opened, std::string("start the ") + codec.encoder + " encoder");
    check_av(avcodec_parameters_from_context(stream_->codecpar, &e), "describe the stream");
    stream_->time_base = e.time_base;
    stream_->avg_frame_rate = e.framerate;

    // The temporary is reopened by name: the muxer seeks back to fill in
    // sizes, which a stream of its own does best.
    const int reopened = file_.reopen(
        [&](const char* path) { return avio_open(&muxer_->pb, path, AVIO_FLAG_WRITE); });
    check_av(reopened, "write '" + settings.path + "'");
    AVDictionary* muxer_settings = nullptr;
    add_settings(&muxer_settings, codec.muxer_settings);
    const int header = avformat_write_header(muxer_.get(), &muxer_settings);
    av_dict_free(&muxer_settings);
    check_av(header, "write the clip's header");

    picture_->format = e.pix_fmt;
    picture_->width = e.width;
    picture_->height = e.height;
    picture_->color_range = e.color_range;
    picture_->colorspace = e.colorspace;
    picture_->color_primaries = e.color_primaries;
    picture_->color_trc = e.color_trc;
}

void VideoFile::drain() {
    while (true) {
        const int result = avcodec_receive_packet(encoder_.get(), packet_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        check_av(result, "encode a frame");
        // The encoder counts in frames. Each frame lasts until the next
        // one's time, the last included, so the clip lasts N/F however the
        // container rounds its times.
        const int64_t frame = packet_->pts;
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        packet_->duration = av_rescale_q(frame + 1, encoder_->time_base, stream_->time_base) -
                            av_rescale_q(frame, encoder_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        check_av(av_interleaved_write_frame(muxer_.get(), packet_.get()), "write to the clip");
    }
}

void VideoFile::add(const std::vector<uint8_t>& yuv, int number, int) {
    check_av(av_image_fill_arrays(picture_->data, picture_->linesize, yuv.data(),
                                  AV_PIX_FMT_YUV420P, picture_->width, picture_->height, 1),
             "lay out a frame");
    picture_->pts = number;
    check_av(avcodec_send_frame(encoder_.get(), picture_.get()), "encode a frame");
    drain();
}

void VideoFile::finish() {
    check_av(avcodec_send_frame(encoder_.get(), nullptr), "end the clip");
    drain();
    check_av(av_write_trailer(muxer_.get()), "write the clip's index");
    check_av(avio_closep(&muxer_->pb), "write '" + file_.temporary_path() + "'");
    file_.commit();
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

std::unique_ptr<ClipWriter> open_mp4_file(const ClipSettings& settings) {
    return std::make_unique<VideoFile>(settings, h264);
}

std::unique_ptr<ClipWriter> open_webm_file(const ClipSettings& settings) {
    return std::make_unique<VideoFile>(settings, vp9);
}
