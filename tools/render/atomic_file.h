#pragma once

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

// A file could not be made, written or put in place; the message names the
// path and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that appears under its name only when complete. It is written under
// a hidden temporary name in the same folder, since a rename within one file
// system replaces the target in one step, and commit() renames it into
// place. Destroyed without commit, or when the process is ended by SIGINT,
// SIGTERM or SIGHUP while it is open, it removes the temporary, so a failed
// or interrupted run leaves neither a partial picture nor litter; a signal
// removes every temporary open at the time, on any thread.
class AtomicFile {
public:
    // Makes the temporary; throws FileError when the folder takes no file.
    explicit AtomicFile(const std::string& final_path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::FILE* stream() { return stream_; }

    // For a library that opens the file by name: the temporary, which it
    // may rewrite as long as it has closed it again before commit().
    const std::string& temporary_path() const { return temporary_path_; }

    // Calls `open` with the temporary's path and returns what it returns:
    // the way for such a library to open it. An open that creates the file
    // again after a terminating signal removed it would leave it behind, so
    // the signal waits for the open to be done, or the open is not made.
    int reopen(const std::function<int(const char* path)>& open) const;

    // Flushes to disk, closes and renames into place; throws FileError.
    void commit();

private:
    void discard();

    std::string final_path_;
    std::string temporary_path_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
    int cleanup_slot_ = -1;
};
