#include "lib/tablet/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tablet {

// O_NONBLOCK makes the open of a pipe return at once; regular files ignore it afterwards.
int openRegularFile(const char* path, int flags) {
    const int file = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (file < 0) return -1;
    struct stat info {};
    int error = 0;
    if (fstat(file, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    if (error == 0) return file;
    close(file);
    errno = error;
    return -1;
}

}  // namespace tablet
