#include "tools/render/gif_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <cmath>
#include <deque>

#include "tools/render/atomic_file.h"
#include "tools/render/encode_error.h"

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

}  // namespace

long gif_timestamp_cs(double fps, int number) { return std::lround(number * 100.0 / fps); }

struct GifFile::Parts {
    RenderOptions options;
    AtomicFile file;
    FilterGraph study_graph;
    FilterGraph map_graph;
    AVFrame* picture = av_frame_alloc();
    AVFrame* filtered = av_frame_alloc();
    AVFrame* palette = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    AVCodecContext* encoder = nullptr;
    AVFormatContext* muxer = nullptr;
    AVStream* stream = nullptr;
    std::deque<int> frame_numbers;  // of frames sent to the encoder, for their durations
    bool palette_made = false;

    explicit Parts(const RenderOptions& given) : options(given), file(given.out) {}
    ~Parts() {
        av_packet_free(&packet);
        av_frame_free(&palette);
        av_frame_free(&filtered);
        av_frame_free(&picture);
        avcodec_free_context(&encoder);
        if (muxer) avio_closep(&muxer->pb);
        avformat_free_context(muxer);
    }

    std::string source(const char* name, int width, int height, const char* format) const {
        return std::string("buffer@") + name + "=video_size=" + std::to_string(width) + "x" +
               std::to_string(height) + ":pix_fmt=" + format + ":time_base=1/100:pixel_aspect=1/1";
    }

    void send(const FilterGraph& graph, const char* source_name, AVFrame* frame) {
        check_av(av_buffersrc_add_frame_flags(graph.filter(source_name), frame,
                                              AV_BUFFERSRC_FLAG_KEEP_REF),
                 "filter a frame");
    }

    void make_palette() {
        send(study_graph, "buffer@frames", nullptr);
        check_av(av_buffersink_get_frame(study_graph.filter("buffersink@out"), palette),
                 "choose the palette");
        // Frames are mapped onto the palette as they come, without dither:
        // the pictures carry their own checker, which a dither would blur.
        map_graph.build(source("frames", options.width, options.height, "rgb24") + "[frames];" +
                        source("palette", palette->width, palette->height,
                               av_get_pix_fmt_name(static_cast<AVPixelFormat>(palette->format))) +
                        "[palette];[frames][palette]paletteuse=dither=none,buffersink@out");
        send(map_graph, "buffer@palette", palette);
        send(map_graph, "buffer@palette", nullptr);
        palette_made = true;
    }

    // Encodes and writes what the filters and the encoder have ready.
    void drain(bool ending) {
        AVFilterContext* sink = map_graph.filter("buffersink@out");
        while (true) {
            const int got = av_buffersink_get_frame(sink, filtered);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) break;
            check_av(got, "map a frame onto the palette");
            check_av(avcodec_send_frame(encoder, filtered), "encode a GIF frame");
            av_frame_unref(filtered);
        }
        if (ending) check_av(avcodec_send_frame(encoder, nullptr), "end the GIF");
        while (true) {
            const int got = avcodec_receive_packet(encoder, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            check_av(got, "encode a GIF frame");
            const int number = frame_numbers.front();
            frame_numbers.pop_front();
            // The muxer takes each frame's delay from its duration.
            packet->duration =
                gif_timestamp_cs(options.fps, number + 1) - gif_timestamp_cs(options.fps, number);
            packet->stream_index = stream->index;
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            check_av(av_interleaved_write_frame(muxer, packet), "write to the GIF");
        }
    }
};

GifFile::GifFile(const RenderOptions& options) : parts_(std::make_unique<Parts>(options)) {
    av_log_set_level(AV_LOG_QUIET);
    Parts& p = *parts_;
    if (!p.picture || !p.filtered || !p.palette || !p.packet) throw EncodeError("out of memory");
    p.study_graph.build(p.source("frames", options.width, options.height, "rgb24") +
                        ",palettegen=stats_mode=full,buffersink@out");

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!codec) throw EncodeError("this FFmpeg has no GIF encoder");
    check_av(
        avformat_alloc_output_context2(&p.muxer, nullptr, "gif", p.file.temporary_path().c_str()),
        "make a GIF file");
    p.encoder = avcodec_alloc_context3(codec);
    p.stream = avformat_new_stream(p.muxer, nullptr);
    if (!p.encoder || !p.stream) throw EncodeError("out of memory");
    p.encoder->width = options.width;
    p.encoder->height = options.height;
    p.encoder->pix_fmt = AV_PIX_FMT_PAL8;
    p.encoder->time_base = AVRational{1, 100};
    check_av(avcodec_open2(p.encoder, codec, nullptr), "start the GIF encoder");
    check_av(avcodec_parameters_from_context(p.stream->codecpar, p.encoder), "describe the GIF");
    p.stream->time_base = p.encoder->time_base;
    const int reopened = p.file.reopen(
        [&](const char* path) { return avio_open(&p.muxer->pb, path, AVIO_FLAG_WRITE); });
    check_av(reopened, "write '" + options.out + "'");
    check_av(avformat_write_header(p.muxer, nullptr), "write the GIF's header");
}

GifFile::~GifFile() = default;

void GifFile::study(const std::vector<uint8_t>& rgb, int number) {
    Parts& p = *parts_;
    lay_out_rgb(p.picture, rgb, p.options.width, p.options.height);
    p.picture->pts = gif_timestamp_cs(p.options.fps, number);
    p.send(p.study_graph, "buffer@frames", p.picture);
}

void GifFile::add(const std::vector<uint8_t>& rgb, int number) {
    Parts& p = *parts_;
    if (!p.palette_made) p.make_palette();
    lay_out_rgb(p.picture, rgb, p.options.width, p.options.height);
    p.picture->pts = gif_timestamp_cs(p.options.fps, number);
    p.frame_numbers.push_back(number);
    p.send(p.map_graph, "buffer@frames", p.picture);
    p.drain(false);
}

void GifFile::finish() {
    Parts& p = *parts_;
    p.send(p.map_graph, "buffer@frames", nullptr);
    p.drain(true);
    check_av(av_write_trailer(p.muxer), "end the GIF");
    check_av(avio_closep(&p.muxer->pb), "write '" + p.options.out + "'");
    p.file.commit();
}
