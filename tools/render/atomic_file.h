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

// A folder made under a hidden temporary name, "." + name + ".tmp-PID-N",
// in `parent`, for files that are to appear together. Destroyed without
// commit(), or when the process is ended by SIGINT, SIGTERM or SIGHUP, it
// is removed with everything in it.
class TemporaryFolder {
public:
    // Throws FileError when `parent` takes no folder.
    TemporaryFolder(const std::string& parent, const std::string& name);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

    // Calls `put_in_place` with the folder's path, with terminating signals
    // held off: it moves the folder, or what is in it, where it belongs. A
    // signal that comes meanwhile ends the process only once that is done.
    // The folder, if `put_in_place` left it (empty), is removed; if
    // `put_in_place` throws, it is removed with what is in it.
    void commit(const std::function<void(const std::string& path)>& put_in_place);

private:
    void discard();

    std::string path_;
    int cleanup_slot_ = -1;
};
