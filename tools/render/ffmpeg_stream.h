#pragma once

// The part every clip writer built on FFmpeg's libraries shares: the file's
// container, the encoder, the one video stream, the loop that writes the
// encoder's packets into the file and the file's end. A writer brings only
// what sets it apart, its codec choices and, for a GIF, its palette filters,
// and hands over its frames. Each failure has one wording, whichever writer
// meets it, and names the file as the user gave it.
extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/render/atomic_file.h"
#include "tools/render/clip_writer.h"
#include "tools/render/ffmpeg_objects.h"

// One of FFmpeg's named options of an encoder or a muxer.
struct FfmpegSetting {
    std::string name;
    std::string value;
};

// What a writer chooses of its stream.
struct StreamChoices {
    const char* container;  // FFmpeg's muxer: "mp4", "webm", "gif"
    const char* encoder;    // FFmpeg's encoder: "libx264", "libvpx-vp9", "gif"
    std::vector<FfmpegSetting> encoder_settings;
    std::vector<FfmpegSetting> muxer_settings;
    // Fills in the encoder before it starts, its frames' size already the
    // clip's: their pixel format, the time base of their timestamps, and
    // whatever else the codec is told. An encoder given a frame rate counts
    // in frames at that rate, and each packet then lasts one frame; one
    // without leaves the packets' durations to the muxer, which reads them
    // from the timestamps.
    std::function<void(AVCodecContext& encoder)> set_up_encoder;
};

// A clip file being encoded, under a temporary name until finish() puts it
// in place (atomic_file.h). Every step throws FileError or EncodeError.
class FfmpegStream {
public:
    // Makes the temporary of clip.path, the container and the stream,
    // starts the encoder for frames of the clip's size and writes the
    // file's header.
    FfmpegStream(const ClipSettings& clip, const StreamChoices& choices);
    FfmpegStream(const FfmpegStream&) = delete;
    FfmpegStream& operator=(const FfmpegStream&) = delete;

    // The started encoder, for the frames' own fields.
    const AVCodecContext& encoder() const { return *encoder_; }

    // Encodes the frame, its timestamp in the encoder's time base, and
    // writes every packet the encoder has ready. The caller keeps the frame.
    void encode(const AVFrame* frame);

    // Drains the encoder, writes the file's end and puts the file in place.
    void finish();

private:
    // Throws EncodeError "cannot DOING 'PATH': REASON" when an FFmpeg call
    // returned one of its negative error codes.
    void check(int result, const std::string& doing) const;
    void write_ready_packets();

    std::string path_;  // as the user gave it
    AtomicFile file_;
    OwnedMuxer muxer_;
    OwnedEncoder encoder_;
    AVStream* stream_ = nullptr;  // the muxer's
    OwnedPacket packet_;
    int64_t frame_ticks_ = 0;  // of the encoder's time base a frame; 0: not constant
};
