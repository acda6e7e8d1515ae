// Each effect text against the real shading-language compiler: it builds as
// the programs build it, quietly, and keeps all three uniforms active, since
// a uniform the compiler found unused would silently ignore the host's value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gpu/shared_context.h"
#include "tools/program_index/program_index.h"
#include "tools/offscreen/effect_program.h"
#include "tools/offscreen/gl_headers.h"

namespace {

void PrintTo(const ProgramEntry& program, std::ostream* out) { *out << program.name; }

std::vector<std::string> warning_lines(const std::string& log) {
    std::vector<std::string> warnings;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        if (lower.find("warning") != std::string::npos) warnings.push_back(line);
    }
    return warnings;
}

class EffectTextBuild : public testing::TestWithParam<ProgramEntry> {};

TEST_P(EffectTextBuild, CompilesAndLinksWithoutWarnings) {
    auto& context = shared_context();
    std::cout << "driver: " << context.renderer() << ", " << context.version() << "\n";
    const offscreen::EffectProgram program(context, GetParam().record->source_text);

    std::cout << "compile log: " << (program.compile_log().empty() ? "(empty)" : "\n")
              << program.compile_log() << "\nlink log: "
              << (program.link_log().empty() ? "(empty)" : "\n") << program.link_log() << "\n";
    EXPECT_EQ(warning_lines(program.compile_log()), std::vector<std::string>{});
    EXPECT_EQ(warning_lines(program.link_log()), std::vector<std::string>{});
}

TEST_P(EffectTextBuild, HasExactlyTheUniformsABCAsActiveFloats) {
    const offscreen::EffectProgram program(shared_context(), GetParam().record->source_text);
    std::vector<std::string> names;
    for (const auto& uniform : program.active_uniforms()) {
        names.push_back(uniform.name);
        EXPECT_EQ(uniform.type, static_cast<unsigned>(GL_FLOAT)) << uniform.name;
        EXPECT_EQ(uniform.size, 1) << uniform.name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectTextBuild, testing::ValuesIn(all_programs().begin(), all_programs().end()),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
