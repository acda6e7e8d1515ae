#include "tools/render/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The temporaries that a terminating signal must remove, one slot for each
// file open at once (frames are written on several threads). The handler may
// only read memory and call async-signal-safe functions, so each path is
// copied into a static buffer and published through an atomic pointer.
constexpr int cleanup_slots = 64;
struct CleanupSlot {
    std::atomic<bool> taken{false};
    std::atomic<const char*> path{nullptr};
    bool folder = false;  // a temporary folder, removed with what is in it
    char storage[4096];
};
CleanupSlot cleanup[cleanup_slots];

// A free slot holding `path`, or -1 when all are taken or the path is too
// long; the file is then only removed by its destructor.
int publish_for_cleanup(const std::string& path, bool folder = false) {
    if (path.size() >= sizeof cleanup[0].storage) return -1;
    for (int slot = 0; slot < cleanup_slots; ++slot) {
        bool expected = false;
        if (!cleanup[slot].taken.compare_exchange_strong(expected, true)) continue;
        cleanup[slot].folder = folder;
        std::memcpy(cleanup[slot].storage, path.c_str(), path.size() + 1);
        cleanup[slot].path.store(cleanup[slot].storage);
        return slot;
    }
    return -1;
}

void withdraw_from_cleanup(int slot) {
    if (slot < 0) return;
    cleanup[slot].path.store(nullptr);
    cleanup[slot].taken.store(false);
}

constexpr int terminating_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Set by the first terminating signal; from then on no temporary is made.
std::atomic<bool> ending{false};
// Threads between making a temporary and publishing its path.
std::atomic<int> creating{0};

// Removes a folder and the files in it, with async-signal-safe calls only.
// Other threads may still be renaming a file within it, so the folder is
// read again until it is gone.
void remove_folder(const char* path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int folder = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return;
        alignas(struct dirent64) char entries[4096];
        for (ssize_t count; (count = getdents64(folder, entries, sizeof entries)) > 0;) {
            for (ssize_t at = 0; at < count;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
                const char* name = entry->d_name;
                const bool self = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
                if (!self) unlinkat(folder, name, 0);
                at += entry->d_reclen;
            }
        }
        close(folder);
        if (rmdir(path) == 0 || errno == ENOENT) return;
    }
}

extern "C" void remove_temporary_and_end(int signal_number) {
    // Either a thread that is making a temporary sees `ending` and makes
    // none, or this handler sees it counted and waits until its path is
    // published: every file made under a temporary name is removed.
    ending.store(true);
    while (creating.load() != 0) {
    }
    // Files first: a file's temporary may lie in a temporary folder.
    for (CleanupSlot& slot : cleanup)
        if (const char* path = slot.path.load(); path && !slot.folder) unlink(path);
    for (CleanupSlot& slot : cleanup)
        if (const char* path = slot.path.load(); path && slot.folder) remove_folder(path);
    // End the way the signal would have ended the process, exit status and all.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
}

void install_cleanup_handlers() {
    static const bool installed = [] {
        for (const int signal_number : terminating_signals) {
            struct sigaction current {};
            sigaction(signal_number, nullptr, &current);
            // A signal ignored on purpose (nohup, a shell's background job)
            // stays ignored.
            if (current.sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = remove_temporary_and_end;
            sigemptyset(&action.sa_mask);
            sigaction(signal_number, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

// Held while a file is made under a temporary's name and until that name is
// published for removal. A terminating signal that comes meanwhile waits for
// the name before it removes the temporaries; one that came before keeps the
// file from being made.
class TemporaryCreation {
public:
    TemporaryCreation();
    ~TemporaryCreation();
    TemporaryCreation(const TemporaryCreation&) = delete;
    TemporaryCreation& operator=(const TemporaryCreation&) = delete;

private:
    sigset_t saved_mask_;
};

TemporaryCreation::TemporaryCreation() {
    // The handler must not run on this thread while it is counted here, or
    // it would wait for itself; the kernel gives the signal to another
    // thread, or holds it until the count is dropped.
    sigset_t terminating;
    sigemptyset(&terminating);
    for (const int signal_number : terminating_signals) sigaddset(&terminating, signal_number);
    pthread_sigmask(SIG_BLOCK, &terminating, &saved_mask_);
    creating.fetch_add(1);
    if (ending.load()) {
        // The process is being ended on another thread: make nothing, and
        // wait for the end.
        creating.fetch_sub(1);
        pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
        for (;;) pause();
    }
}

TemporaryCreation::~TemporaryCreation() {
    creating.fetch_sub(1);
    pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
}

std::string reason(const std::string& doing, const std::string& path, int error_number) {
    return "cannot " + doing + " '" + path + "': " + std::strerror(error_number);
}

}  // namespace

AtomicFile::AtomicFile(const std::string& final_path) : final_path_(final_path) {
    install_cleanup_handlers();
    const std::filesystem::path target(final_path);
    const std::string stem = "." + target.filename().string() + ".tmp-" + std::to_string(getpid());
    const TemporaryCreation creation;
    int descriptor = -1;
    // A crashed run with the same process id may have left its temporary.
    for (int attempt = 0; descriptor < 0; ++attempt) {
        temporary_path_ = (target.parent_path() / (stem + "-" + std::to_string(attempt))).string();
        // 0666 less the umask: the permissions any newly made file gets.
        descriptor = open(temporary_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && (errno != EEXIST || attempt == 99)) {
            const int error_number = errno;
            const std::string folder =
                target.parent_path().empty() ? std::string(".") : target.parent_path().string();
            throw FileError(reason("write to folder", folder, error_number));
        }
    }
    stream_ = fdopen(descriptor, "wb");
    if (!stream_) {
        const int error_number = errno;
        close(descriptor);
        unlink(temporary_path_.c_str());
        throw FileError(reason("write", temporary_path_, error_number));
    }
    cleanup_slot_ = publish_for_cleanup(temporary_path_);
}

AtomicFile::~AtomicFile() {
    if (!committed_) discard();
}

void AtomicFile::discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    unlink(temporary_path_.c_str());
    withdraw_from_cleanup(cleanup_slot_);
    cleanup_slot_ = -1;
}

int AtomicFile::reopen(const std::function<int(const char* path)>& open) const {
    const TemporaryCreation creation;
    return open(temporary_path_.c_str());
}

void AtomicFile::commit() {
    // fflush catches a full disk that buffering hid; fsync puts the data on
    // disk before the rename, so a crash cannot leave an empty file under
    // the final name.
    const bool written = std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0;
    const int write_error = errno;
    const bool closed = std::fclose(stream_) == 0;
    const int close_error = errno;
    stream_ = nullptr;
    if (!written || !closed) {
        discard();
        throw FileError(reason("write", final_path_, written ? close_error : write_error));
    }
    if (std::rename(temporary_path_.c_str(), final_path_.c_str()) != 0) {
        const int error_number = errno;
        discard();
        throw FileError(reason("put in place", final_path_, error_number));
    }
    withdraw_from_cleanup(cleanup_slot_);
    cleanup_slot_ = -1;
    committed_ = true;
}

TemporaryFolder::TemporaryFolder(const std::string& parent, const std::string& name) {
    install_cleanup_handlers();
    const std::string stem = "." + name + ".tmp-" + std::to_string(getpid());
    const TemporaryCreation creation;
    // A crashed run with the same process id may have left its temporary.
    for (int attempt = 0;; ++attempt) {
        path_ = (std::filesystem::path(parent) / (stem + "-" + std::to_string(attempt))).string();
        // 0777 less the umask, as any newly made folder.
        if (mkdir(path_.c_str(), 0777) == 0) break;
        if (errno != EEXIST || attempt == 99) throw FileError(reason("write to folder", parent, errno));
    }
    cleanup_slot_ = publish_for_cleanup(path_, true);
}

TemporaryFolder::~TemporaryFolder() {
    if (!path_.empty()) discard();
}

void TemporaryFolder::discard() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    withdraw_from_cleanup(cleanup_slot_);
    cleanup_slot_ = -1;
    path_.clear();
}

void TemporaryFolder::commit(const std::function<void(const std::string& path)>& put_in_place) {
    const TemporaryCreation hold_signals;
    put_in_place(path_);
    rmdir(path_.c_str());  // left empty, or already moved
    withdraw_from_cleanup(cleanup_slot_);
    cleanup_slot_ = -1;
    path_.clear();
}
