// Decodes a clip and checks what a player would see of it: the codec its
// extension stands for, its size and its number of frames, each frame not
// blank.
//
//   clip_check CLIP FRAMES WxH
//
// Exit code 0 when it passes, 1 when it does not, 2 on bad input.
#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include "tests/render/clip_reading.h"

namespace {

std::string extension_of(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? "" : path.substr(dot + 1);
}

bool blank(const RgbPicture& frame) {
    for (const auto level : frame.rgb)
        if (level != frame.rgb.front()) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0, width = 0, height = 0;
    if (argc != 4 || std::sscanf(argv[2], "%d", &frames) != 1 ||
        std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: clip_check CLIP FRAMES WxH\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::map<std::string, std::string> codec_of{
        {"mp4", "h264"}, {"webm", "vp9"}, {"gif", "gif"}, {"webp", "webp"}};
    const auto expected = codec_of.find(extension_of(path));
    if (expected == codec_of.end()) {
        std::fprintf(stderr, "clip_check: not a clip's extension: %s\n", path.c_str());
        return 2;
    }
    try {
        const DecodedClip clip =
            expected->first == "webp" ? read_webp_animation(path) : read_clip(path);
        std::printf("%s: %s %dx%d, %zu frames\n", path.c_str(), clip.codec.c_str(), clip.width,
                    clip.height, clip.frames.size());
        bool passed = clip.codec == expected->second && clip.width == width &&
                      clip.height == height && clip.frames.size() == size_t(frames);
        for (const auto& frame : clip.frames)
            if (blank(frame)) passed = false;
        if (!passed)
            std::printf("FAIL: expected %s %dx%d, %d frames, none blank\n",
                        expected->second.c_str(), width, height, frames);
        return passed ? 0 : 1;
    } catch (const std::exception& error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
}
