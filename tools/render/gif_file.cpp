#include "tools/render/gif_file.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/imgutils.h>
}

#include <cmath>
#include <string>

#include "tools/render/encode_error.h"
#include "tools/render/ffmpeg_objects.h"
#include "tools/render/ffmpeg_stream.h"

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

// The GIF's stream: palette pictures, timestamps in hundredths of a second.
// The muxer makes each frame's delay the distance to the next frame's
// timestamp; the last frame's is set here, or it would repeat the one
// before (or be 0 in a clip of one frame).
StreamChoices gif_stream(const ClipSettings& settings) {
    const long final_delay = gif_timestamp_cs(settings.fps, settings.frames) -
                             gif_timestamp_cs(settings.fps, settings.frames - 1);
    return {"gif", "gif", {}, {{"final_delay", std::to_string(final_delay)}},
            [](AVCodecContext& e) {
                e.pix_fmt = AV_PIX_FMT_PAL8;
                e.time_base = AVRational{1, 100};
            }};
}

class GifFile final : public ClipWriter {
public:
    explicit GifFile(const ClipSettings& settings);
    // Pass 0 studies the frames for the palette; pass 1 encodes them with it.
    void add(const std::vector<uint8_t>& rgb, int number, int pass) override;
    void finish() override;

private:
    void make_palette();
    // Encodes what the filters have mapped onto the palette.
    void encode_mapped_frames();

    ClipSettings settings_;
    FfmpegStream stream_;
    FilterGraph study_graph_;
    FilterGraph map_graph_;
    OwnedFrame picture_{av_frame_alloc()};
    OwnedFrame filtered_{av_frame_alloc()};
    OwnedFrame palette_{av_frame_alloc()};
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

void GifFile::encode_mapped_frames() {
    AVFilterContext* sink = map_graph_.filter("buffersink@out");
    while (true) {
        const int got = av_buffersink_get_frame(sink, filtered_.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
        check_av(got, "map a frame onto the palette");
        stream_.encode(filtered_.get());
        av_frame_unref(filtered_.get());
    }
}

GifFile::GifFile(const ClipSettings& settings)
    : settings_(settings), stream_(settings, gif_stream(settings)) {
    if (!picture_ || !filtered_ || !palette_) throw EncodeError("out of memory");
    study_graph_.build(buffer_source("frames", settings.width, settings.height, "rgb24") +
                       ",palettegen=stats_mode=full,buffersink@out");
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
    encode_mapped_frames();
}

void GifFile::finish() {
    send_frame(map_graph_, "buffer@frames", nullptr);
    encode_mapped_frames();
    stream_.finish();
}

}  // namespace

long gif_timestamp_cs(double fps, int number) { return std::lround(number * 100.0 / fps); }

std::unique_ptr<ClipWriter> open_gif_file(const ClipSettings& settings) {
    return std::make_unique<GifFile>(settings);
}
