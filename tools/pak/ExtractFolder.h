#pragma once

#include <string>

#include "tools/datawriter/ByteWriter.h"

namespace trellin {

// The folder that trellin-pak extracts into, held open while it writes. Each file is reached
// from the folder one name at a time and no link on the way is followed, so that nothing the
// folder holds (a link to elsewhere, placed before the extract or during it) takes a write
// outside it.
class ExtractFolder {
public:
    // Opens the folder, making it and its parents when they are missing; see isOpen().
    explicit ExtractFolder(const std::string& path);
    ~ExtractFolder();
    ExtractFolder(const ExtractFolder&) = delete;
    ExtractFolder& operator=(const ExtractFolder&) = delete;

    bool isOpen() const { return folder_ >= 0; }
    // Why the folder cannot be opened.
    const std::string& openError() const { return openError_; }

    // Writes bytes as the file at member, a path of plain names ("a/b.txt"), making its folders.
    // A link or a file where one of its folders should be refuses the write; whatever stands at
    // the file's own place (a link, another name of a file elsewhere) is replaced by the file.
    bool write(const std::string& member, const Bytes& bytes, std::string& error);

private:
    int folder_ = -1;
    std::string openError_;
};

}  // namespace trellin
