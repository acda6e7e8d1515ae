#include "tools/render/video_file.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <string>

#include "tools/render/encode_error.h"
#include "tools/render/ffmpeg_objects.h"
#include "tools/render/ffmpeg_stream.h"

namespace {

// All that sets one video codec apart from another here.
struct VideoCodec {
    const char* container;
    const char* encoder;
    int worst_crf;  // the encoder's CRF scale runs from 0 (best) to this
    std::vector<FfmpegSetting> encoder_settings;  // besides the CRF
    std::vector<FfmpegSetting> muxer_settings;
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

// The stream of `codec` at the clip's rate and quality: 4:2:0, tagged
// BT.709 limited range with the sRGB transfer, timestamps in frames.
StreamChoices video_stream(const ClipSettings& settings, const VideoCodec& codec) {
    const long crf = std::lround(codec.worst_crf * (100 - settings.quality.value()) / 100.0);
    std::vector<FfmpegSetting> encoder_settings{{"crf", std::to_string(crf)}};
    encoder_settings.insert(encoder_settings.end(), codec.encoder_settings.begin(),
                            codec.encoder_settings.end());
    return {codec.container, codec.encoder, encoder_settings, codec.muxer_settings,
            [fps = settings.fps](AVCodecContext& e) {
                e.pix_fmt = AV_PIX_FMT_YUV420P;
                e.framerate = av_d2q(fps, 1 << 20);
                e.time_base = av_inv_q(e.framerate);
                e.sample_aspect_ratio = AVRational{1, 1};
                e.color_range = AVCOL_RANGE_MPEG;
                e.colorspace = AVCOL_SPC_BT709;
                e.color_primaries = AVCOL_PRI_BT709;
                e.color_trc = AVCOL_TRC_IEC61966_2_1;  // the pictures are sRGB, as drawn
                e.thread_count = 0;                    // one thread a core
            }};
}

class VideoFile final : public ClipWriter {
public:
    VideoFile(const ClipSettings& settings, const VideoCodec& codec);
    void add(const std::vector<uint8_t>& yuv, int number, int pass) override;
    void finish() override { stream_.finish(); }

private:
    FfmpegStream stream_;
    OwnedFrame picture_{av_frame_alloc()};  // over the caller's planes
};

VideoFile::VideoFile(const ClipSettings& settings, const VideoCodec& codec)
    : stream_(settings, video_stream(settings, codec)) {
    if (!picture_) throw EncodeError("out of memory");
    const AVCodecContext& e = stream_.encoder();
    picture_->format = e.pix_fmt;
    picture_->width = e.width;
    picture_->height = e.height;
    picture_->color_range = e.color_range;
    picture_->colorspace = e.colorspace;
    picture_->color_primaries = e.color_primaries;
    picture_->color_trc = e.color_trc;
}

void VideoFile::add(const std::vector<uint8_t>& yuv, int number, int) {
    check_av(av_image_fill_arrays(picture_->data, picture_->linesize, yuv.data(),
                                  AV_PIX_FMT_YUV420P, picture_->width, picture_->height, 1),
             "lay out a frame");
    // The encoder counts in frames.
    picture_->pts = number;
    stream_.encode(picture_.get());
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
