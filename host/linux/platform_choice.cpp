#include "host/linux/linux_platform.h"

namespace {

const LinuxPlatform& chosen_platform() { return x11_platform; }

}  // namespace

const LinuxPlatform& linux_platform() {
    static const LinuxPlatform& chosen = chosen_platform();
    return chosen;
}
