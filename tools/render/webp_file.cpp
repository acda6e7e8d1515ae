#include "tools/render/webp_file.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "tools/render/atomic_file.h"
#include "tools/render/encode_error.h"

struct WebpFile::Parts {
    RenderOptions options;
    AtomicFile file;  // made first, so an interrupted run removes it too
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config;
    WebPPicture picture;

    explicit Parts(const RenderOptions& given) : options(given), file(given.out) {}
    ~Parts() {
        WebPPictureFree(&picture);
        WebPAnimEncoderDelete(encoder);
    }
};

int webp_timestamp_ms(double fps, int number) {
    return static_cast<int>(std::lround(number * 1000.0 / fps));
}

WebpFile::WebpFile(const RenderOptions& options) : parts_(std::make_unique<Parts>(options)) {
    Parts& p = *parts_;
    if (!WebPConfigInit(&p.config) || !WebPPictureInit(&p.picture))
        throw EncodeError("this libwebp does not match its headers");
    if (options.quality) {
        p.config.quality = static_cast<float>(*options.quality);
        p.config.method = 2;  // of 0 (fastest) to 6 (smallest)
    } else {
        // Level 0 of 0 to 9: at 1024x768 about a fifth of level 1's time
        // for a sixth more bytes (1.2 MB a frame), and far faster than the
        // default, level 6.
        WebPConfigLosslessPreset(&p.config, 0);
    }
    p.config.thread_level = 1;
    WebPAnimEncoderOptions animation;
    if (!WebPAnimEncoderOptionsInit(&animation))
        throw EncodeError("this libwebp does not match its headers");
    animation.anim_params.loop_count = 0;  // for ever
    // Every pixel changes from frame to frame: looking for unchanged parts
    // costs time and finds none, so every frame is a key frame.
    animation.kmin = 0;
    animation.kmax = 1;
    p.encoder = WebPAnimEncoderNew(options.width, options.height, &animation);
    if (!p.encoder) throw EncodeError("cannot start the WebP encoder");
    p.picture.use_argb = 1;
    p.picture.width = options.width;
    p.picture.height = options.height;
}

WebpFile::~WebpFile() = default;

void WebpFile::add(const std::vector<uint8_t>& rgb, int number) {
    Parts& p = *parts_;
    if (!WebPPictureImportRGB(&p.picture, rgb.data(), 3 * p.options.width))
        throw EncodeError("out of memory for a WebP frame");
    if (!WebPAnimEncoderAdd(p.encoder, &p.picture, webp_timestamp_ms(p.options.fps, number),
                            &p.config))
        throw EncodeError(std::string("cannot encode a WebP frame: ") +
                          WebPAnimEncoderGetError(p.encoder));
}

void WebpFile::finish() {
    Parts& p = *parts_;
    // The last frame lasts until the time the next one would have come.
    const int end = webp_timestamp_ms(p.options.fps, p.options.frames);
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAdd(p.encoder, nullptr, end, nullptr) ||
        !WebPAnimEncoderAssemble(p.encoder, &data))
        throw EncodeError(std::string("cannot assemble the WebP animation: ") +
                          WebPAnimEncoderGetError(p.encoder));
    const bool written = std::fwrite(data.bytes, 1, data.size, p.file.stream()) == data.size;
    WebPDataClear(&data);
    if (!written) throw FileError("cannot write '" + p.options.out + "': " + std::strerror(errno));
    p.file.commit();
}
