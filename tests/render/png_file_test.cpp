// PNG files as the tool writes them, read back with libpng.
#include "tools/render/png_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/png_reading.h"
#include "tests/render/scratch_folder.h"
#include "tools/render/atomic_file.h"

namespace {

// 3 by 2, every channel of every pixel different, alpha included.
offscreen::Frame small_frame() {
    offscreen::Frame frame;
    frame.width = 3;
    frame.height = 2;
    for (int k = 0; k < 24; ++k) frame.rgba.push_back(static_cast<uint8_t>(10 * k + 1));
    return frame;
}

class PngCompressions : public testing::TestWithParam<PngCompression> {};

TEST_P(PngCompressions, IsRgbTopDownWithTheFramesColours) {
    ScratchFolder folder;
    const offscreen::Frame frame = small_frame();
    write_png_file(frame, folder / "frame.png", GetParam());

    const RgbPicture picture = read_png(folder / "frame.png");
    EXPECT_FALSE(picture.stored_with_alpha);
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            // The frame's bottom row (row 0) is the picture's last.
            const uint8_t* want = frame.pixel(column, 1 - row);
            const uint8_t* got = picture.pixel(column, row);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_EQ(got[channel], want[channel])
                    << "column " << column << ", row " << row << " from the top";
        }
    EXPECT_EQ(folder.contents(), std::vector<std::string>{"frame.png"});
}

INSTANTIATE_TEST_SUITE_P(PngFile, PngCompressions,
                         testing::Values(PngCompression::small, PngCompression::fast));

TEST(PngFile, ReplacesAnOlderFileWhole) {
    ScratchFolder folder;
    offscreen::Frame larger = small_frame();
    larger.width = 6;
    larger.height = 4;
    larger.rgba.resize(6 * 4 * 4, 200);
    write_png_file(larger, folder / "frame.png");
    write_png_file(small_frame(), folder / "frame.png");
    EXPECT_EQ(read_png(folder / "frame.png").width, 3);
    EXPECT_EQ(folder.contents(), std::vector<std::string>{"frame.png"});
}

TEST(PngFile, IntoAMissingFolderThrowsAndLeavesNothing) {
    ScratchFolder folder;
    EXPECT_THROW(write_png_file(small_frame(), folder / "missing/frame.png"), FileError);
    EXPECT_TRUE(folder.contents().empty());
}

TEST(AtomicFile, UncommittedLeavesNothing) {
    ScratchFolder folder;
    {
        AtomicFile file(folder / "picture.png");
        std::fputs("partial", file.stream());
        EXPECT_EQ(folder.contents().size(), 1u);  // the temporary, under another name
    }
    EXPECT_TRUE(folder.contents().empty());
}

TEST(AtomicFile, CommittedHasTheUsualPermissions) {
    ScratchFolder folder;
    {
        AtomicFile file(folder / "picture.png");
        std::fputs("whole", file.stream());
        file.commit();
    }
    EXPECT_EQ(folder.contents(), std::vector<std::string>{"picture.png"});
    struct stat status {};
    ASSERT_EQ(stat((folder / "picture.png").c_str(), &status), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

}  // namespace
