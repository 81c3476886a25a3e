#include "tests/support/FstatSwap.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

struct Swap {
    bool armed = false;
    bool happened = false;
    int passing = 0;
    std::string path;
    std::string aside;
    std::string replacement;
};

Swap& swap() {
    static Swap* state = new Swap;  // the C library may call fstat after static destruction
    return *state;
}

// The file a descriptor is open on, as the kernel names it.
std::string pathOf(int descriptor) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

std::string absolute(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

}  // namespace

namespace trellin_test {

FstatSwap::FstatSwap(const std::string& path, const std::string& aside,
                     const std::string& replacement, int passing) {
    Swap& s = swap();
    s.passing = passing;
    s.path = absolute(path);
    s.aside = aside;
    s.replacement = replacement;
    s.happened = false;
    s.armed = true;
}

FstatSwap::~FstatSwap() { swap().armed = false; }

bool FstatSwap::happened() const { return swap().happened; }

}  // namespace trellin_test

// Defined in the program, this takes the place of the C library's for the code linked into it.
extern "C" int fstat(int descriptor, struct stat* info) {
    static auto real = reinterpret_cast<int (*)(int, struct stat*)>(dlsym(RTLD_NEXT, "fstat"));
    const int result = real(descriptor, info);
    Swap& s = swap();
    if (s.armed && pathOf(descriptor) == s.path && s.passing-- == 0) {
        const int error = errno;
        s.armed = false;
        s.happened = std::rename(s.path.c_str(), s.aside.c_str()) == 0 &&
                     std::rename(s.replacement.c_str(), s.path.c_str()) == 0;
        errno = error;
    }
    return result;
}
