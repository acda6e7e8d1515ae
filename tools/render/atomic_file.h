#pragma once

#include <signal.h>

#include <cstdio>
#include <stdexcept>
#include <string>

// A file could not be made, written or put in place; the message names the
// path and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Held while a file is made under a temporary's name and until that name is
// published for removal (AtomicFile holds one itself; hold one around a
// library's reopening of temporary_path()). A terminating signal that comes
// meanwhile waits for the name before it removes the temporaries; one that
// came before keeps the file from being made.
class TemporaryCreation {
public:
    TemporaryCreation();
    ~TemporaryCreation();
    TemporaryCreation(const TemporaryCreation&) = delete;
    TemporaryCreation& operator=(const TemporaryCreation&) = delete;

private:
    sigset_t saved_mask_;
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
