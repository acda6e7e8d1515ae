#include "tools/render/webp_file.h"

#include <webp/encode.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "tools/render/atomic_file.h"
#include "tools/render/encode_error.h"

namespace {

// The container's numbers are little-endian, of 16, 24 or 32 bits.
void put_le(std::string& bytes, uint32_t value, int byte_count) {
    for (int byte = 0; byte < byte_count; ++byte)
        bytes += static_cast<char>((value >> (8 * byte)) & 0xff);
}

uint32_t get_le32(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A chunk's header: its four-letter name and the size of what follows.
std::string chunk_header(const char* name, uint32_t size) {
    std::string header(name, 4);
    put_le(header, size, 4);
    return header;
}

// Chunks are padded to an even size.
uint64_t padded(uint64_t size) { return size + (size & 1); }

// Frames are written to the file as they are encoded, each a key frame
// covering the whole canvas: a file header whose sizes are patched at the
// end, the animation's header, then one frame chunk (ANMF) a frame holding
// the picture's own chunks as the still encoder made them.
class WebpFile final : public ClipWriter {
public:
    explicit WebpFile(const ClipSettings& settings);
    ~WebpFile() override { WebPPictureFree(&picture_); }
    void add(const std::vector<uint8_t>& rgb, int number, int pass) override;
    void finish() override;

private:
    void write(const void* bytes, size_t size);

    ClipSettings settings_;
    AtomicFile file_;  // made first, so an interrupted run removes it too
    WebPConfig config_;
    WebPPicture picture_;
    uint64_t riff_size_ = 0;  // of all after the file's first 8 bytes
};

// The largest a RIFF file's size field can say.
constexpr uint64_t largest_riff_size = 0xfffffffeu;

void WebpFile::write(const void* bytes, size_t size) {
    if (std::fwrite(bytes, 1, size, file_.stream()) != size)
        throw FileError("cannot write '" + settings_.path + "': " + std::strerror(errno));
}

WebpFile::WebpFile(const ClipSettings& settings) : settings_(settings), file_(settings.path) {
    if (!WebPConfigInit(&config_) || !WebPPictureInit(&picture_))
        throw EncodeError("this libwebp does not match its headers");
    if (settings.quality) {
        config_.quality = static_cast<float>(*settings.quality);
        config_.method = 2;  // of 0 (fastest) to 6 (smallest)
    } else {
        // Level 0 of 0 to 9: at 1024x768 about a fifth of level 1's time
        // for a sixth more bytes (1.2 MB a frame), and far faster than the
        // default, level 6.
        WebPConfigLosslessPreset(&config_, 0);
    }
    config_.thread_level = 1;
    picture_.use_argb = 1;
    picture_.width = settings.width;
    picture_.height = settings.height;

    // "RIFF", its size (patched by finish), "WEBP"; the extended header
    // saying the file is animated, and the canvas; the animation's
    // background (opaque white) and its loop count (0: for ever).
    std::string header = chunk_header("RIFF", 0) + "WEBP" + chunk_header("VP8X", 10);
    put_le(header, 0x02, 4);  // flags: animation
    put_le(header, static_cast<uint32_t>(settings.width - 1), 3);
    put_le(header, static_cast<uint32_t>(settings.height - 1), 3);
    header += chunk_header("ANIM", 6);
    put_le(header, 0xffffffffu, 4);
    put_le(header, 0, 2);
    write(header.data(), header.size());
    riff_size_ = header.size() - 8;
}

void WebpFile::add(const std::vector<uint8_t>& rgb, int number, int) {
    if (!WebPPictureImportRGB(&picture_, rgb.data(), 3 * settings_.width))
        throw EncodeError("out of memory for a WebP frame");
    WebPMemoryWriter encoded;
    WebPMemoryWriterInit(&encoded);
    picture_.writer = WebPMemoryWrite;
    picture_.custom_ptr = &encoded;
    const bool made = WebPEncode(&config_, &picture_);
    const struct ClearWriter {
        WebPMemoryWriter& writer;
        ~ClearWriter() { WebPMemoryWriterClear(&writer); }
    } clear{encoded};
    if (!made) throw EncodeError("cannot encode a WebP frame (error " +
                                 std::to_string(picture_.error_code) + ")");

    // The still's chunks after its own file header; its extended header,
    // if any, gives way to the animation's.
    std::string frame_chunks;
    for (size_t at = 12; at + 8 <= encoded.size;) {
        const uint8_t* chunk = encoded.mem + at;
        const uint64_t size = 8 + padded(get_le32(chunk + 4));
        if (at + size > encoded.size) throw EncodeError("the WebP encoder made a cut chunk");
        if (std::memcmp(chunk, "VP8X", 4) != 0)
            frame_chunks.append(reinterpret_cast<const char*>(chunk), size);
        at += size;
    }

    // Where the frame sits (the corner, in units of two pixels), its size
    // less one, how long it shows, and that it is drawn over nothing of the
    // frame before (not blended) and left in place.
    const int duration =
        webp_timestamp_ms(settings_.fps, number + 1) - webp_timestamp_ms(settings_.fps, number);
    std::string frame_header = chunk_header("ANMF", static_cast<uint32_t>(16 + frame_chunks.size()));
    put_le(frame_header, 0, 3);
    put_le(frame_header, 0, 3);
    put_le(frame_header, static_cast<uint32_t>(settings_.width - 1), 3);
    put_le(frame_header, static_cast<uint32_t>(settings_.height - 1), 3);
    put_le(frame_header, static_cast<uint32_t>(duration), 3);
    put_le(frame_header, 0x02, 1);
    riff_size_ += frame_header.size() + frame_chunks.size();
    if (riff_size_ > largest_riff_size)
        throw EncodeError("the WebP animation passes 4 GB, the most its file can hold");
    write(frame_header.data(), frame_header.size());
    write(frame_chunks.data(), frame_chunks.size());
}

void WebpFile::finish() {
    std::string size;
    put_le(size, static_cast<uint32_t>(riff_size_), 4);
    if (std::fseek(file_.stream(), 4, SEEK_SET) != 0)
        throw FileError("cannot write '" + settings_.path + "': " + std::strerror(errno));
    write(size.data(), size.size());
    file_.commit();
}

}  // namespace

int webp_timestamp_ms(double fps, int number) {
    return static_cast<int>(std::lround(number * 1000.0 / fps));
}

std::unique_ptr<ClipWriter> open_webp_file(const ClipSettings& settings) {
    return std::make_unique<WebpFile>(settings);
}
