#pragma once

#include <optional>
#include <string>

#include "tools/render/atomic_file.h"
#include "tools/render/render_options.h"

// Makes sure the pictures can be written before anything is drawn: a single
// picture's or a clip's folder must exist and take a file; a sequence's
// folder, or the nearest of its parents that exists, must be a folder.
// A picture's or clip's check writes and removes a temporary file, the same
// step the file takes, so what passes here will not fail on permissions
// later; a sequence's is the making of its temporary folder (SequenceFolder).
// Returns why not, as one line.
std::optional<std::string> prepare_output_folder(const RenderOptions& options);

// The frames of a sequence, made in a temporary folder and put in place
// together when all are done. The temporary folder is made in the nearest
// folder of the target that exists: the target itself, or the closest of
// its parents, whose missing children are made only when the sequence is
// put in place. A run that fails or is interrupted leaves the target as it
// was, and makes no folder.
class SequenceFolder {
public:
    // Makes the temporary folder; throws FileError.
    SequenceFolder(const std::string& target, const std::string& program);

    // Where the frame that `final_path` names is written meanwhile.
    std::string frame_path(const std::string& final_path) const;

    // A message about the temporary folder, in terms of the target.
    std::string in_target_terms(const std::string& message) const;

    // Puts the frames in place: the target then holds them and no frame of
    // an earlier run of this program beyond them; its other files stay.
    // Throws FileError.
    void commit();

private:
    std::string target_;
    std::string program_;
    std::string nearest_;  // the nearest folder of the target that exists
    TemporaryFolder temporary_;
};
