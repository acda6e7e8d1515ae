#include "tools/render/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/render/atomic_file.h"

std::vector<uint8_t> top_down_rgb(const offscreen::Frame& frame) {
    std::vector<uint8_t> rgb(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) *
                             3);
    uint8_t* out = rgb.data();
    for (int row = frame.height - 1; row >= 0; --row)
        for (int column = 0; column < frame.width; ++column) {
            std::memcpy(out, frame.pixel(column, row), 3);
            out += 3;
        }
    return rgb;
}

namespace {

// libpng reports a failure by calling this and then jumping back to the
// setjmp in write_rows; the message is kept for the exception.
struct PngFailure {
    char message[256] = "";
};

extern "C" void keep_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::strncpy(failure->message, message, sizeof failure->message - 1);
    png_longjmp(png, 1);
}

extern "C" void ignore_png_warning(png_structp, png_const_charp) {}

// Writes as libpng's own writer does, but a failed write is reported with
// the system's reason ("No space left on device").
extern "C" void write_png_bytes(png_structp png, png_bytep bytes, png_size_t size) {
    if (std::fwrite(bytes, 1, size, static_cast<std::FILE*>(png_get_io_ptr(png))) != size)
        png_error(png, std::strerror(errno));
}

extern "C" void flush_png_bytes(png_structp png) {
    if (std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))) != 0)
        png_error(png, std::strerror(errno));
}

// Only libpng's own C frames lie between its longjmp and this setjmp, and
// every C++ object stays in the caller, so nothing is skipped on the way.
bool write_rows(png_structp png, png_infop info, std::FILE* stream, const offscreen::Frame& frame,
                png_bytepp rows, PngCompression compression) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, stream, write_png_bytes, flush_png_bytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (compression == PngCompression::fast) {
        // Each row as its difference from the row above, then Huffman codes
        // alone, no search for repeats: at 1024x768 about a sixth of the
        // time of zlib's default, for a quarter more bytes.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_strategy(png, Z_HUFFMAN_ONLY);
    }
    png_write_info(png, info);
    // The rows hold RGBA; the fourth byte, the shader's dither level that a
    // window never shows, is dropped as the rows are written.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

void write_png_file(const offscreen::Frame& frame, const std::string& path,
                    PngCompression compression) {
    // The frame's rows run bottom-up; the file's top-down.
    std::vector<png_bytep> rows(static_cast<size_t>(frame.height));
    for (int row = 0; row < frame.height; ++row)
        rows[static_cast<size_t>(frame.height - 1 - row)] =
            const_cast<png_bytep>(frame.pixel(0, row));

    AtomicFile file(path);
    PngFailure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, keep_png_error,
                                              ignore_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written =
        info && write_rows(png, info, file.stream(), frame, rows.data(), compression);
    png_destroy_write_struct(&png, &info);
    if (!written) throw FileError("cannot write '" + path + "': " + failure.message);
    file.commit();
}
