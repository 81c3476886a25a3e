#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace trellin_test {

// What may stand where a regular file is expected, each made at a path that does not exist yet,
// with the errno an opener of regular files gives for it and how that reads in a log line.
struct OddFile {
    const char* what;
    int error;
    const char* reason;
    bool (*make)(const std::string& path);
};

// The rows that this process can make: a file without read permission is readable to root.
inline std::vector<OddFile> oddFiles() {
    std::vector<OddFile> rows = {
        {"missing", ENOENT, "No such file or directory", [](const std::string&) { return true; }},
        {"a folder", EISDIR, "not a regular file",
         [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }},
        {"a named pipe", ENXIO, "not a regular file",
         [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }},
        {"a link to a device", ENXIO, "not a regular file",
         [](const std::string& path) { return symlink("/dev/null", path.c_str()) == 0; }},
        {"a link to itself", ELOOP, "Too many levels of symbolic links",
         [](const std::string& path) {
             const std::string name = path.substr(path.rfind('/') + 1);  // beside itself
             return symlink(name.c_str(), path.c_str()) == 0;
         }},
    };
    if (geteuid() != 0) {
        rows.push_back({"a file without read permission", EACCES, "Permission denied",
                        [](const std::string& path) {
                            const int file = creat(path.c_str(), 0);
                            return file >= 0 && close(file) == 0;
                        }});
    }
    return rows;
}

}  // namespace trellin_test
