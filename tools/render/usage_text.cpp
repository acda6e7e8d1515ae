#include "tools/render/usage_text.h"

#include "tools/program_index/program_index.h"
#include "tools/render/render_options.h"

std::string usage_text() {
    return "usage: plasma-render PROGRAM --out FILE.png [--size WxH] "
           "[--effect-time A | --seconds S]\n"
           "       plasma-render PROGRAM --out DIR --frames N [--fps F] [--size WxH] "
           "[--seconds S]\n"
           "       plasma-render PROGRAM --out CLIP --frames N [--fps F] [--size WxH] "
           "[--seconds S] [--quality Q]\n"
           "\n"
           "Draws PROGRAM's effect offscreen, without a display, and writes PNG files\n"
           "or one clip file.\n"
           "PROGRAM is one of " +
           program_names() +
           ".\n"
           "\n"
           "  --out FILE.png     the picture to write; its folder must exist\n"
           "  --out DIR          with --frames: the folder of the sequence, made if missing;\n"
           "                     frames are written as DIR/PROGRAM-00000.png, -00001.png, ...\n"
           "  --out CLIP         with --frames: one clip file, by its extension:\n"
           "                     .mp4 (H.264), .webm (VP9), .webp (animated, lossless\n"
           "                     unless --quality is given) or .gif (one palette a clip)\n"
           "  --size WxH         picture size in pixels (default 1024x768); even for\n"
           "                     .mp4 and .webm\n"
           "  --effect-time A    draw at effect time A (default 0)\n"
           "  --seconds S        draw as the program would after S seconds of running:\n"
           "                     effect time S x the program's speed factor\n"
           "  --frames N         write N frames (1 to " +
           std::to_string(most_frames) +
           ")\n"
           "  --fps F            frames per second of running time (default 30; at most 50\n"
           "                     for .gif, 1000 for .webp);\n"
           "                     frame n shows S + n/F seconds\n"
           "  --quality Q        0 (smallest) to 100 (best) for .mp4, .webm and .webp\n"
           "                     (defaults: .mp4 and .webm 70, .webp lossless)\n"
           "  -h, --help         show this text\n"
           "\n"
           "Each file is written under a temporary name and renamed into place when complete.\n"
           "A sequence or clip shows a progress bar when standard error is a terminal.\n"
           "Exit status: 0 done, 1 rendering or writing failed, 2 bad command line or output "
           "folder.\n";
}
