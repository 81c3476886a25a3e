/*
 * Writes extracted files under one folder, held open as a descriptor from construction to
 * destruction. Each member path is walked one name at a time with *at calls, starting from that
 * descriptor, and a link on the way is never followed. write works from a duplicate of the held
 * descriptor. The Descriptor helper owns each descriptor of the walk and closes it on every
 * return, so the held folder stays open across writes.
 */
#include "tools/pak/ExtractFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace trellin {

namespace {

// Closes a descriptor it owns when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }
    // Closes the descriptor; false when that reports a failure (of the file's last writes).
    bool close() {
        // fd_ goes to -1 first, so the destructor does not close it a second time, whatever close
        // reports.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Why name under the folder at is no folder to write into, after its open failed with error.
std::string notAFolder(int at, const std::string& name, const std::string& path, int error) {
    struct stat status;
    // AT_SYMLINK_NOFOLLOW looks at the name itself; anything else there, a plain file for example,
    // is reported with the open's error.
    if (fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) {
        return "a link stands at " + path + " (not written through)";
    }
    return path + ": " + std::strerror(error);
}

}  // namespace

ExtractFolder::ExtractFolder(const std::string& path) {
    std::error_code ec;
    // Its error is not checked: the open below fails on a folder that could not be made and
    // reports why.
    std::filesystem::create_directories(path, ec);
    folder_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        openError_ = "cannot open the folder " + path + ": " + std::strerror(errno);
    }
}

ExtractFolder::~ExtractFolder() {
    if (folder_ >= 0) {
        close(folder_);
    }
}

bool ExtractFolder::write(const std::string& member, const Bytes& bytes, std::string& error) {
    // A duplicate, because the walk replaces and closes its descriptor at each level while folder_
    // has to stay open for later members.
    Descriptor folder(dup(folder_));
    std::size_t start = 0;
    for (std::size_t slash; (slash = member.find('/', start)) != std::string::npos;
         start = slash + 1) {
        const std::string name = member.substr(start, slash - start);
        // A failure, such as a name that already exists, is let through: the open below decides.
        mkdirat(folder.get(), name.c_str(), 0777);
        // O_DIRECTORY and O_NOFOLLOW make a file or a link at this name fail. For "a/b.txt" the
        // loop opens "a" once and leaves "b.txt" as the last name.
        const int next =
            openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            const int openError = errno;
            error = notAFolder(folder.get(), name, member.substr(0, slash), openError);
            return false;
        }
        folder.reset(next);
    }
    const std::string name = member.substr(start);
    // Removes a link or another name at the file's place without touching what it points to;
    // ENOENT only means nothing stood there. A folder at that place fails, and the write is
    // refused.
    if (unlinkat(folder.get(), name.c_str(), 0) != 0 && errno != ENOENT) {
        error = "cannot replace " + member + ": " + std::strerror(errno);
        return false;
    }
    // O_EXCL with O_NOFOLLOW: if anything appears at the name after the unlink, creation fails
    // instead of writing through it.
    Descriptor file(openat(folder.get(), name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        error = "cannot create " + member + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // Writes may be partial. EINTR retries, and a write of zero bytes counts as a failure with no
    // system message.
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error =
                "cannot write " + member + (n < 0 ? ": " + std::string(std::strerror(errno)) : "");
            return false;
        }
        done += std::size_t(n);
    }
    if (!file.close()) {
        error = "cannot write " + member + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace trellin
