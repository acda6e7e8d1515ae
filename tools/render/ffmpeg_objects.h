#pragma once

// FFmpeg's objects, each freed with its own function when its owner goes:
// a stream or writer whose constructor throws part way frees what it had
// made.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using OwnedFrame = std::unique_ptr<AVFrame, FreeFrame>;

struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using OwnedPacket = std::unique_ptr<AVPacket, FreePacket>;

struct FreeEncoder {
    void operator()(AVCodecContext* encoder) const { avcodec_free_context(&encoder); }
};
using OwnedEncoder = std::unique_ptr<AVCodecContext, FreeEncoder>;

// A muxer, with the file it opened if any.
struct FreeMuxer {
    void operator()(AVFormatContext* muxer) const {
        avio_closep(&muxer->pb);
        avformat_free_context(muxer);
    }
};
using OwnedMuxer = std::unique_ptr<AVFormatContext, FreeMuxer>;
