#include "tools/render/render_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "tools/render/clip_formats.h"
#include "tools/render/effect_time.h"
#include "tools/render/frame_plan.h"

namespace {

// Every option that takes a value, and what the value is, for the refusal
// of a missing one.
struct ValueOption {
    const char* name;
    const char* value;
};
const ValueOption options_with_values[] = {
    {"--out", "a file or folder name"},  {"--size", "a size, WxH"},
    {"--effect-time", "a time"},         {"--seconds", "a number of seconds"},
    {"--frames", "a number of frames"},  {"--fps", "a number of frames a second"},
    {"--quality", "a quality from 0 to 100"}};

OptionError missing_value(const ValueOption& option) {
    return OptionError{std::string(option.name) + " needs " + option.value};
}

// Sides the clip format can hold; returns why not.
std::optional<std::string> check_clip_size(const ClipFormat& clip, int width, int height) {
    const SizeRules& rules = clip.sizes;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (rules.even_sides && (width % 2 != 0 || height % 2 != 0))
        return "--size " + size + " has an odd side; " + clip.extension +
               " stores colour at half resolution (4:2:0) and needs even sides";
    if (rules.largest_side > 0 && (width > rules.largest_side || height > rules.largest_side))
        return "--size " + size + " is too large for " + clip.name + ", which holds at most " +
               std::to_string(rules.largest_side) + " pixels a side";
    const long long blocks = (width + 15LL) / 16 * ((height + 15LL) / 16);
    if (rules.most_blocks > 0 && blocks > rules.most_blocks)
        return "--size " + size + " is too large for " + clip.name + ", which holds at most " +
               std::to_string(rules.most_blocks) + " blocks of 16x16 pixels (e.g. " +
               rules.most_blocks_example + ")";
    return std::nullopt;
}

// What the command line names, before any value is read.
struct GivenOptions {
    std::vector<std::string> positionals;
    std::map<std::string, std::string> values;  // by option name, for the options given
};

std::string in_quotes(const std::string& text) { return "'" + text + "'"; }

// What the end of --out names by itself: a clip, a folder (a name ending
// in / or without an extension), or a file of some other kind (".png",
// "run.1.5").
enum class OutName { clip, folder, other };

OutName name_kind(const std::string& out) {
    if (clip_format_of(out)) return OutName::clip;
    if (out.back() == '/') return OutName::folder;
    return std::filesystem::path(out).extension().empty() ? OutName::folder : OutName::other;
}

// ".mp4, .webm, .webp or .gif"
std::string clip_extensions() {
    return extensions_where([](const ClipFormat&) { return true; }, "or");
}

// The whole text as a decimal number; from_chars takes no sign, spaces or
// hexadecimal, so "+1", " 1" and "0x10" are refused like any other typo.
// Returns what is wrong with the text, if anything.
std::optional<std::string> read_number(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || stop != end || error == std::errc::invalid_argument)
        return std::string("is not a number");
    if (error == std::errc::result_out_of_range) return std::string("is out of range");
    return std::nullopt;
}

bool read_whole_number(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// A time in seconds or effect-time units: finite and not negative, since
// the programs' clock starts at 0 and only moves forward.
std::optional<std::string> read_time(const std::string& option, const std::string& text,
                                     double& value) {
    if (auto problem = read_number(text, value))
        return option + " " + in_quotes(text) + " " + *problem;
    if (!std::isfinite(value)) return option + " " + in_quotes(text) + " is not a finite number";
    if (value < 0) return option + " " + in_quotes(text) + " is negative; times start at 0";
    return std::nullopt;
}

std::optional<std::string> read_size(const std::string& text, int& width, int& height) {
    const auto refusal = "--size " + in_quotes(text) + " is not WxH with whole numbers from 1 to " +
                         std::to_string(largest_side) + ", e.g. 640x480";
    const size_t separator = text.find('x');
    if (separator == std::string::npos) return refusal;
    if (!read_whole_number(text.substr(0, separator), width) ||
        !read_whole_number(text.substr(separator + 1), height))
        return refusal;
    if (width < 1 || height < 1 || width > largest_side || height > largest_side) return refusal;
    return std::nullopt;
}

// Parses the line into the texts of the options given and the names
// outside any option. Values stay text: CLI11's own number reading would
// take "0x10", "+1" and "010" (as eight), so every value is read below.
std::variant<GivenOptions, OptionError> split_command_line(
    const std::vector<std::string>& arguments) {
    // A value is never taken from the next option: "--out --fps 30" is a
    // missing name, not a folder called "--fps". A single dash starts a
    // value ("--out -picture.png"). "--out=" with nothing after the equals
    // sign would make CLI11 take the next argument instead.
    for (size_t at = 0; at < arguments.size() && arguments[at] != "--"; ++at) {
        for (const ValueOption& option : options_with_values) {
            const std::string& argument = arguments[at];
            const bool next_missing =
                argument == option.name &&
                (at + 1 == arguments.size() || arguments[at + 1].rfind("--", 0) == 0);
            if (next_missing || argument == std::string(option.name) + "=")
                return missing_value(option);
        }
    }

    CLI::App app;
    app.set_help_flag();  // help is found before parsing, see parse_render_options
    app.allow_extras();   // unknown options are reported below, in our words
    GivenOptions given;
    std::map<std::string, std::string> texts;
    app.add_option("program", given.positionals);
    for (const ValueOption& option : options_with_values)
        // The last one wins here so that a repeat can be refused below.
        app.add_option(option.name, texts[option.name])
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    // CLI11 takes its arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return OptionError{error.what()};
    }
    for (const std::string& extra : app.remaining())
        if (extra != "--")
            return OptionError{"unknown option " + in_quotes(extra) + " (see --help)"};
    for (const ValueOption& option : options_with_values) {
        const char* name = option.name;
        const size_t count = app.count(name);
        if (count > 1) return OptionError{std::string(name) + " is given more than once"};
        if (count == 1) given.values.emplace(name, texts[name]);
    }
    return given;
}

// The first frame of the sequence whose effect time, in single precision
// as the programs hold it, equals the frame's before; 0 when every frame
// moves on.
int first_unmoved_frame(const RenderOptions& options) {
    const int16_t speed_factor = options.program->record->speed_factor;
    float previous = effect_time_at_seconds(options.seconds, speed_factor);
    for (int number = 1; number < options.frames; ++number) {
        const float time = effect_time_at_seconds(
            sequence_frame_seconds(options.seconds, options.fps, number), speed_factor);
        if (time == previous) return number;
        previous = time;
    }
    return 0;
}

}  // namespace

ParsedCommandLine parse_render_options(const std::vector<std::string>& arguments) {
    // Help and the version win over everything else on the line, so they are
    // looked for first; the first of them given is answered.
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        if (argument == "--help" || argument == "-h") return HelpRequest{};
        if (argument == "--version") return VersionRequest{};
    }

    auto split = split_command_line(arguments);
    if (auto* error = std::get_if<OptionError>(&split)) return *error;
    const std::vector<std::string>& positionals = std::get<GivenOptions>(split).positionals;
    const std::map<std::string, std::string>& given = std::get<GivenOptions>(split).values;

    RenderOptions options;
    if (positionals.empty())
        return OptionError{"no program named (one of " + program_names() + ")"};
    if (positionals.size() > 1)
        return OptionError{"one program at a time: " + in_quotes(positionals[0]) + " and " +
                           in_quotes(positionals[1]) + " given"};
    options.program = find_program(positionals[0]);
    if (!options.program)
        return OptionError{"unknown program " + in_quotes(positionals[0]) +
                           " (valid programs: " + program_names() + ")"};

    const auto option = [&given](const char* name) -> const std::string* {
        const auto found = given.find(name);
        return found == given.end() ? nullptr : &found->second;
    };

    if (!option("--out"))
        return OptionError{"--out is required: a PNG file, or a folder with --frames"};
    options.out = *option("--out");
    if (options.out.empty()) return OptionError{"--out is empty"};
    const ClipFormat* clip = clip_format_of(options.out);
    const OutName out_name = name_kind(options.out);

    if (const std::string* size = option("--size"))
        if (auto refusal = read_size(*size, options.width, options.height))
            return OptionError{*refusal};

    if (const std::string* frames = option("--frames")) {
        if (!read_whole_number(*frames, options.frames) || options.frames < 1 ||
            options.frames > most_frames)
            return OptionError{"--frames " + in_quotes(*frames) +
                               " is not a whole number from 1 to " + std::to_string(most_frames)};
        if (out_name == OutName::other)
            return OptionError{"--out " + in_quotes(options.out) +
                               " is neither a folder nor a clip (" + clip_extensions() +
                               "); end a folder's name with /, as in " +
                               in_quotes(options.out + "/")};
        options.format = clip ? OutputFormat::clip : OutputFormat::png_sequence;
        options.clip = clip;
    } else if (clip) {
        return OptionError{"--out " + in_quotes(options.out) +
                           " is a clip; give its length with --frames N"};
    } else if (out_name == OutName::folder && options.out.back() == '/') {
        return OptionError{"--out " + in_quotes(options.out) +
                           " is a folder; give the length of its sequence with --frames N"};
    } else if (!ends_with_extension(options.out, ".png")) {
        return OptionError{"--out " + in_quotes(options.out) +
                           " is not a .png picture; with --frames N it can be a folder or a clip (" +
                           clip_extensions() + ")"};
    }
    if (options.clip)
        if (const auto refusal = check_clip_size(*options.clip, options.width, options.height))
            return OptionError{*refusal};
    if (const std::string* quality = option("--quality")) {
        if (!options.clip || !options.clip->takes_quality())
            return OptionError{"--quality is for " + extensions_where(&ClipFormat::takes_quality) +
                               " clips"};
        int value = 0;
        if (!read_whole_number(*quality, value) || value < 0 || value > 100)
            return OptionError{"--quality " + in_quotes(*quality) +
                               " is not a whole number from 0 to 100"};
        options.quality = value;
    }
    if (const std::string* fps = option("--fps")) {
        if (options.frames == 0) return OptionError{"--fps is only for a sequence (--frames N)"};
        if (read_number(*fps, options.fps).has_value() || !std::isfinite(options.fps) ||
            options.fps <= 0)
            return OptionError{"--fps " + in_quotes(*fps) + " is not a finite number above 0"};
        if (options.clip && !options.clip->rates.holds(options.fps))
            return OptionError{"--fps " + in_quotes(*fps) + " is outside the rates " +
                               options.clip->extension + " stores and plays: " +
                               options.clip->rates.text() + " frames a second"};
    }

    const std::string* effect_time = option("--effect-time");
    const std::string* seconds = option("--seconds");
    if (effect_time && seconds)
        return OptionError{
            "--effect-time and --seconds cannot be used together; --seconds is "
            "turned into effect time with the program's speed factor"};
    const int16_t speed_factor = options.program->record->speed_factor;

    if (effect_time) {
        if (options.frames > 0)
            return OptionError{
                "--effect-time is for a single frame; a sequence starts at "
                "--seconds"};
        double a = 0;
        if (auto refusal = read_time("--effect-time", *effect_time, a))
            return OptionError{*refusal};
        if (!effect_time_representable(a, 1))
            return OptionError{"--effect-time " + in_quotes(*effect_time) +
                               " is beyond single precision"};
        options.effect_time = static_cast<float>(a);
    }

    if (seconds) {
        if (auto refusal = read_time("--seconds", *seconds, options.seconds))
            return OptionError{*refusal};
        if (!effect_time_representable(options.seconds, speed_factor))
            return OptionError{"--seconds " + in_quotes(*seconds) +
                               " gives an effect time beyond single precision"};
    }
    // A long sequence at a low rate can run past single precision though its
    // start does not.
    const double last_second =
        options.seconds + (options.frames > 1 ? (options.frames - 1) / options.fps : 0.0);
    if (!effect_time_representable(last_second, speed_factor))
        return OptionError{
            "the sequence's last frame gives an effect time beyond single "
            "precision"};
    if (const int still = first_unmoved_frame(options); still > 0) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "frames %d and %d would show the same effect time: at %g frames a second, "
                      "single precision stops telling frames apart from about %.6g seconds on",
                      still - 1, still, options.fps,
                      seconds_frames_stop_moving(options.fps, speed_factor));
        return OptionError{line};
    }
    return options;
}
