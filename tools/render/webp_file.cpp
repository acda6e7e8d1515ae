#include "tools/render/webp_file.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "tools/render/atomic_file.h"
#include "tools/render/encode_error.h"

namespace {

class WebpFile final : public ClipWriter {
public:
    explicit WebpFile(const ClipSettings& settings);
    // A constructor that throws has allocated nothing to free here: the
    // encoder is its last step, and the picture holds memory only after add().
    ~WebpFile() override {
        WebPPictureFree(&picture_);
        WebPAnimEncoderDelete(encoder_);
    }
    void add(const std::vector<uint8_t>& rgb, int number, int pass) override;
    void finish() override;

private:
    ClipSettings settings_;
    AtomicFile file_;  // made first, so an interrupted run removes it too
    WebPAnimEncoder* encoder_ = nullptr;
    WebPConfig config_;
    WebPPicture picture_;
};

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
    WebPAnimEncoderOptions animation;
    if (!WebPAnimEncoderOptionsInit(&animation))
        throw EncodeError("this libwebp does not match its headers");
    animation.anim_params.loop_count = 0;  // for ever
    // Every pixel changes from frame to frame: looking for unchanged parts
    // costs time and finds none, so every frame is a key frame.
    animation.kmin = 0;
    animation.kmax = 1;
    encoder_ = WebPAnimEncoderNew(settings.width, settings.height, &animation);
    if (!encoder_) throw EncodeError("cannot start the WebP encoder");
    picture_.use_argb = 1;
    picture_.width = settings.width;
    picture_.height = settings.height;
}

void WebpFile::add(const std::vector<uint8_t>& rgb, int number, int) {
    if (!WebPPictureImportRGB(&picture_, rgb.data(), 3 * settings_.width))
        throw EncodeError("out of memory for a WebP frame");
    if (!WebPAnimEncoderAdd(encoder_, &picture_, webp_timestamp_ms(settings_.fps, number),
                            &config_))
        throw EncodeError(std::string("cannot encode a WebP frame: ") +
                          WebPAnimEncoderGetError(encoder_));
}

void WebpFile::finish() {
    // The last frame lasts until the time the next one would have come.
    const int end = webp_timestamp_ms(settings_.fps, settings_.frames);
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAdd(encoder_, nullptr, end, nullptr) ||
        !WebPAnimEncoderAssemble(encoder_, &data))
        throw EncodeError(std::string("cannot assemble the WebP animation: ") +
                          WebPAnimEncoderGetError(encoder_));
    const bool written = std::fwrite(data.bytes, 1, data.size, file_.stream()) == data.size;
    WebPDataClear(&data);
    if (!written) throw FileError("cannot write '" + settings_.path + "': " + std::strerror(errno));
    file_.commit();
}

}  // namespace

int webp_timestamp_ms(double fps, int number) {
    return static_cast<int>(std::lround(number * 1000.0 / fps));
}

std::unique_ptr<ClipWriter> open_webp_file(const ClipSettings& settings) {
    return std::make_unique<WebpFile>(settings);
}
