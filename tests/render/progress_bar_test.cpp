#include "tools/render/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(ProgressBar, LineFillsInProportionAndKeepsItsWidth) {
    EXPECT_EQ(progress_line(0, 10, 10), "[..........]  0/10 frames");
    EXPECT_EQ(progress_line(5, 10, 10), "[#####.....]  5/10 frames");
    EXPECT_EQ(progress_line(10, 10, 10), "[##########] 10/10 frames");
    EXPECT_EQ(progress_line(1, 3, 10), "[###.......] 1/3 frames");
}

std::string written_by(bool shown) {
    std::FILE* file = std::tmpfile();
    {
        ProgressBar progress(file, 2, shown);
        progress.frame_done();
        progress.frame_done();
    }
    std::rewind(file);
    std::string text;
    for (int character; (character = std::fgetc(file)) != EOF;)
        text += static_cast<char>(character);
    std::fclose(file);
    return text;
}

TEST(ProgressBar, RedrawsOneLineAndEndsIt) {
    const std::string text = written_by(true);
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    EXPECT_NE(text.rfind("\r[" + std::string(40, '#') + "] 2/2 frames\n"), std::string::npos)
        << text;
}

TEST(ProgressBar, PrintsNothingWhenNotShown) { EXPECT_EQ(written_by(false), ""); }

}  // namespace
