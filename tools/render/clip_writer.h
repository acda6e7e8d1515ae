#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a clip writer is told of the run: what the file needs, not the
// whole command line.
struct ClipSettings {
    std::string path;  // the clip file
    int width = 0;
    int height = 0;
    int frames = 0;
    double fps = 0;
    // 0 (smallest) to 100 (best), with the format's default already in
    // place; unset where the format has no quality, or keeps every pixel.
    std::optional<int> quality;
};

// A clip file being written. It is made under a temporary name and put in
// place by finish(), so a run that fails or is interrupted before then
// leaves no file. Every step throws FileError (atomic_file.h) or
// EncodeError (encode_error.h).
class ClipWriter {
public:
    virtual ~ClipWriter() = default;

    // Frame `number`, as the format's own conversion prepared it, in frame
    // order. A format that reads the whole clip before it encodes is handed
    // every frame once a pass; `pass` counts from 0.
    virtual void add(const std::vector<uint8_t>& frame, int number, int pass) = 0;

    // Ends the file and puts it in place.
    virtual void finish() = 0;
};
