#include "tools/render/gif_file.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/imgutils.h>
}

#include <cmath>
#include <string>

#include "tools/render/atomic_file.h"
#include "tools/render/encode_error.h"
#include "tools/render/ffmpeg_objects.h"

namespace {

// A filter graph read from its text, with its sources and sink found by
// their instance names.
struct FilterGraph {
    AVFilterGraph* graph = nullptr;
    ~FilterGraph() { avfilter_graph_free(&graph); }

    void build(const std::string& text) {
        graph = avfilter_graph_alloc();
        if (!graph) throw EncodeError("out of memory");
        AVFilterInOut* inputs = nullptr;
        AVFilterInOut* outputs = nullptr;
        const int parsed = avfilter_graph_parse2(graph, text.c_str(), &inputs, &outputs);
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        check_av(parsed, "set up the palette filters");
        check_av(avfilter_graph_config(graph, nullptr), "set up the palette filters");
    }
    AVFilterContext* filter(const char* name) const {
        AVFilterContext* found = avfilter_graph_get_filter(graph, name);
        if (!found) throw EncodeError(std::string("palette filter graph lacks ") + name);
        return found;
    }
};

// A non-owning frame over 8-bit RGB rows.
void lay_out_rgb(AVFrame* frame, const std::vector<uint8_t>& rgb, int width, int height) {
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = width;
    frame->height = height;
    av_image_fill_arrays(frame->data, frame->linesize, rgb.data(), AV_PIX_FMT_RGB24, width, height,
                         1);
}

// The filter that takes frames into a graph, by its instance name.
std::string buffer_source(const char* name, int width, int height, const char* format) {
    return std::string("buffer@") + name + "=video_size=" + std::to_string(width) + "x" +
           std::to_string(height) + ":pix_fmt=" + format + ":time_base=1/100:pixel_aspect=1/1";
}

// Hands the frame (a copy of it: the caller keeps its rows) to the graph,
// which runs on it at once: a frame left waiting in the source is kept
// there until the end, so a long clip would be held whole.
void send_frame(const FilterGraph& graph, const char* source_name, AVFrame* frame) {
    check_av(av_buffersrc_add_frame_flags(graph.filter(source_name), frame,
                                          AV_BUFFERSRC_FLAG_KEEP_REF | AV_BUFFERSRC_FLAG_PUSH),
             "filter a frame");
}

class GifFile final : public ClipWriter {
public:
    explicit GifFile(const ClipSettings& settings);
    // Pass 0 studies the frames for the palette; pass 1 encodes them with it.
    void add(const std::vector<uint8_t>& rgb, int number, int pass) override;
    void finish() override;

private:
    void make_palette();
    // Encodes and writes what the filters and the encoder have ready.
    void drain(bool ending);

    ClipSettings settings_;
    AtomicFile file_;
    FilterGraph study_graph_;
    FilterGraph map_graph_;
    OwnedMuxer muxer_;
    AVStream* stream_ = nullptr;  // the muxer's
    OwnedEncoder encoder_;
    OwnedFrame picture_{av_frame_alloc()};
    OwnedFrame filtered_{av_frame_alloc()};
    OwnedFrame palette_{av_frame_alloc()};
    OwnedPacket packet_{av_packet_alloc()};
    bool palette_made_ = false;
};

void GifFile::make_palette() {
    send_frame(study_graph_, "buffer@frames", nullptr);
    check_av(av_buffersink_get_frame(study_graph_.filter("buffersink@out"), palette_.get()),
             "choose the palette");
    // Frames are mapped onto the palette as they come, without dither:
    // the pictures carry their own checker, which a dither would blur.
    map_graph_.build(
        buffer_source("frames", settings_.width, settings_.height, "rgb24") + "[frames];" +
        buffer_source("palette", palette_->width, palette_->height,
                      av_get_pix_fmt_name(static_cast<AVPixelFormat>(palette_->format))) +
        "[palette];[frames][palette]paletteuse=dither=none,buffersink@out");
    send_frame(map_graph_, "buffer@palette", palette_.get());
    send_frame(map_graph_, "buffer@palette", nullptr);
    palette_made_ = true;
}

void GifFile::drain(bool ending) {
    AVFilterContext* sink = map_graph_.filter("buffersink@out");
    while (true) {
        const int got = av_buffersink_get_frame(sink, filtered_.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) break;
        check_av(got, "map a frame onto the palette");
        check_av(avcodec_send_frame(encoder_.get(), filtered_.get()), "encode a GIF frame");
        av_frame_unref(filtered_.get());
    }
    if (ending) check_av(avcodec_send_frame(encoder_.get(), nullptr), "end the GIF");
    while (true) {
        const int got = avcodec_receive_packet(encoder_.get(), packet_.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
        check_av(got, "encode a GIF frame");
        packet_->stream_index = stream_->index;
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        check_av(av_interleaved_write_frame(muxer_.get(), packet_.get()), "write to the GIF");
    }
}

GifFile::GifFile(const ClipSettings& settings) : settings_(settings), file_(settings.path) {
    av_log_set_level(AV_LOG_QUIET);
    if (!picture_ || !filtered_ || !palette_ || !packet_) throw EncodeError("out of memory");
    study_graph_.build(buffer_source("frames", settings.width, settings.height, "rgb24") +
                       ",palettegen=stats_mode=full,buffersink@out");

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!codec) throw EncodeError("this FFmpeg has no GIF encoder");
    check_av(make_muxer(muxer_, "gif", file_.temporary_path()), "make a GIF file");
    encoder_.reset(avcodec_alloc_context3(codec));
    stream_ = avformat_new_stream(muxer_.get(), nullptr);
    if (!encoder_ || !stream_) throw EncodeError("out of memory");
    encoder_->width = settings.width;
    encoder_->height = settings.height;
    encoder_->pix_fmt = AV_PIX_FMT_PAL8;
    encoder_->time_base = AVRational{1, 100};
    check_av(avcodec_open2(encoder_.get(), codec, nullptr), "start the GIF encoder");
    check_av(avcodec_parameters_from_context(stream_->codecpar, encoder_.get()),
             "describe the GIF");
    stream_->time_base = encoder_->time_base;
    const int reopened = file_.reopen(
        [&](const char* path) { return avio_open(&muxer_->pb, path, AVIO_FLAG_WRITE); });
    check_av(reopened, "write '" + settings.path + "'");
    // The muxer makes each frame's delay the distance to the next frame's
    // time stamp; the last frame's is set here, or it would repeat the one
    // before (or be 0 in a clip of one frame).
    AVDictionary* muxer_settings = nullptr;
    av_dict_set_int(&muxer_settings, "final_delay",
                    gif_timestamp_cs(settings.fps, settings.frames) -
                        gif_timestamp_cs(settings.fps, settings.frames - 1),
                    0);
    const int header = avformat_write_header(muxer_.get(), &muxer_settings);
    av_dict_free(&muxer_settings);
    check_av(header, "write the GIF's header");
}

void GifFile::add(const std::vector<uint8_t>& rgb, int number, int pass) {
    lay_out_rgb(picture_.get(), rgb, settings_.width, settings_.height);
    picture_->pts = gif_timestamp_cs(settings_.fps, number);
    if (pass == 0) {
        send_frame(study_graph_, "buffer@frames", picture_.get());
        return;
    }
    if (!palette_made_) make_palette();
    send_frame(map_graph_, "buffer@frames", picture_.get());
    drain(false);
}

void GifFile::finish() {
    send_frame(map_graph_, "buffer@frames", nullptr);
    drain(true);
    check_av(av_write_trailer(muxer_.get()), "end the GIF");
    check_av(avio_closep(&muxer_->pb), "write '" + settings_.path + "'");
    file_.commit();
}

}  // namespace

long gif_timestamp_cs(double fps, int number) { return std::lround(number * 100.0 / fps); }

std::unique_ptr<ClipWriter> open_gif_file(const ClipSettings& settings) {
    return std::make_unique<GifFile>(settings);
}
