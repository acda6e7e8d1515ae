#include "savers/layer_saver_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/linux/monotonic_clock.h"

namespace {

// How long an earlier saver may take to end once asked.
constexpr double end_seconds = 5.0;
constexpr useconds_t poll_microseconds = 20'000;

// The lock file of the layer in this session, or an empty path without a
// runtime folder. A socket named by its whole path gives a file name of it.
std::string lock_path(const char* layer) {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (!folder || !*folder) return {};
    const char* display = std::getenv("WAYLAND_DISPLAY");
    std::string name = display && *display ? display : "wayland-0";
    for (char& c : name)
        if (c == '/') c = '_';
    return std::string(folder) + "/plasma-" + layer + "." + name + ".lock";
}

flock whole_file(short type) {
    flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;  // start and length 0: the whole file
}

// The process that holds the lock on the file, or 0 when none does.
pid_t holder(int fd) {
    flock lock = whole_file(F_WRLCK);
    if (fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return 0;
    return lock.l_pid;
}

// Asks the holder to end and waits until the lock is free; false when it is
// still held after end_seconds.
bool end_holder(int fd) {
    const double give_up = monotonic_seconds() + end_seconds;
    pid_t asked = 0;
    for (pid_t pid = holder(fd); pid != 0; pid = holder(fd)) {
        if (pid != asked) kill(pid, SIGTERM);
        asked = pid;
        if (monotonic_seconds() > give_up) return false;
        usleep(poll_microseconds);
    }
    return true;
}

const char* layer_name(HackOptions::Target layer) {
    return layer == HackOptions::wayland_overlay ? "overlay" : "background";
}

}  // namespace

bool take_layer_lock(HackOptions::Target layer) {
    const std::string path = lock_path(layer_name(layer));
    if (path.empty()) return true;
    // Kept open for the process's life: closing it would let go of the lock.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    const flock lock = whole_file(F_WRLCK);
    while (fcntl(fd, F_SETLK, &lock) != 0) {
        if (layer == HackOptions::wayland_overlay) {
            close(fd);
            return false;
        }
        // Of wallpapers started at once, each ends the holder it finds: one
        // of them stays.
        if (!end_holder(fd)) {
            std::fprintf(stderr, "%s: the wallpaper running did not end within 5 s of SIGTERM\n",
                         program_invocation_short_name);
            std::exit(1);
        }
    }
    return true;
}

int end_session_overlay(const char* program) {
    const std::string path = lock_path(layer_name(HackOptions::wayland_overlay));
    if (path.empty()) return 0;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;  // no overlay ever ran in this session
    const bool ended = end_holder(fd);
    close(fd);
    if (ended) return 0;
    std::fprintf(stderr, "%s: the overlay did not end within 5 s of SIGTERM\n", program);
    return 1;
}
