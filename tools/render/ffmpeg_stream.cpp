#include "tools/render/ffmpeg_stream.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "tools/render/encode_error.h"

namespace {

// The settings as FFmpeg takes them; the caller frees the dictionary.
AVDictionary* dictionary_of(const std::vector<FfmpegSetting>& settings) {
    AVDictionary* dictionary = nullptr;
    for (const FfmpegSetting& setting : settings)
        av_dict_set(&dictionary, setting.name.c_str(), setting.value.c_str(), 0);
    return dictionary;
}

}  // namespace

void FfmpegStream::check(int result, const std::string& doing) const {
    check_av(result, doing + " '" + path_ + "'");
}

FfmpegStream::FfmpegStream(const ClipSettings& clip, const StreamChoices& choices)
    : path_(clip.path), file_(clip.path) {
    // Encoders and muxers report on standard error; a failure here is
    // reported on one line by the caller instead.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* made = nullptr;
    const int muxer_made = avformat_alloc_output_context2(&made, nullptr, choices.container,
                                                          file_.temporary_path().c_str());
    muxer_.reset(made);
    check(muxer_made, std::string("set up the ") + choices.container + " container of");
    const AVCodec* codec = avcodec_find_encoder_by_name(choices.encoder);
    if (!codec)
        throw EncodeError("cannot encode '" + path_ + "': this FFmpeg has no " + choices.encoder +
                          " encoder");
    encoder_.reset(avcodec_alloc_context3(codec));
    stream_ = avformat_new_stream(muxer_.get(), nullptr);
    packet_.reset(av_packet_alloc());
    if (!encoder_ || !stream_ || !packet_)
        throw EncodeError("cannot encode '" + path_ + "': out of memory");

    AVCodecContext& e = *encoder_;
    e.width = clip.width;
    e.height = clip.height;
    choices.set_up_encoder(e);
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) e.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* encoder_settings = dictionary_of(choices.encoder_settings);
    const int opened = avcodec_open2(&e, codec, &encoder_settings);
    av_dict_free(&encoder_settings);
    check(opened, std::string("start the ") + choices.encoder + " encoder for");
    check(avcodec_parameters_from_context(stream_->codecpar, &e), "describe the stream of");
    stream_->time_base = e.time_base;
    if (e.framerate.num > 0) {
        stream_->avg_frame_rate = e.framerate;
        frame_ticks_ = av_rescale_q(1, av_inv_q(e.framerate), e.time_base);
    }

    // The temporary is reopened by name: the muxer seeks back to fill in
    // sizes, which a stream of its own does best.
    const int reopened = file_.reopen(
        [&](const char* temporary) { return avio_open(&muxer_->pb, temporary, AVIO_FLAG_WRITE); });
    check(reopened, "write");
    AVDictionary* muxer_settings = dictionary_of(choices.muxer_settings);
    const int header = avformat_write_header(muxer_.get(), &muxer_settings);
    av_dict_free(&muxer_settings);
    check(header, "write the header of");
}

void FfmpegStream::write_ready_packets() {
    while (true) {
        const int got = avcodec_receive_packet(encoder_.get(), packet_.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
        check(got, "encode a frame of");
        // At a constant frame rate each frame lasts until the next one's
        // time, the last included, so the clip lasts N/F however the
        // container rounds its times.
        const int64_t start = packet_->pts;
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        if (frame_ticks_ > 0)
            packet_->duration =
                av_rescale_q(start + frame_ticks_, encoder_->time_base, stream_->time_base) -
                av_rescale_q(start, encoder_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        check(av_interleaved_write_frame(muxer_.get(), packet_.get()), "write to");
    }
}

void FfmpegStream::encode(const AVFrame* frame) {
    check(avcodec_send_frame(encoder_.get(), frame), "encode a frame of");
    write_ready_packets();
}

void FfmpegStream::finish() {
    check(avcodec_send_frame(encoder_.get(), nullptr), "end the stream of");
    write_ready_packets();
    check(av_write_trailer(muxer_.get()), "write the end of");
    check(avio_closep(&muxer_->pb), "write");
    file_.commit();
}
