/*
 * Implements trellin-pak's three commands, chosen by run from the command word and the argument
 * count. create walks a folder into members for buildPak. list and extract read the listing
 * straight from the archive's bytes, while member entries come through the engine's global pak
 * state in FileBase. Both close any pak file already open before opening the archive, and close it
 * afterwards. Errors go through fail, which prints and returns 1; list and extract carry on past a
 * failed member and return 1 at the end.
 */
#include "tools/pak/PakTool.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/file/BinaryFile.h"
#include "core/file/PakFile.h"
#include "tools/datawriter/PakWriter.h"
#include "tools/pak/ExtractFolder.h"

namespace trellin {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t MAX_INFLATE_RATIO = 1032;

const char* const USAGE =
    "usage: trellin-pak create OUT.pak DIR\n"
    "       trellin-pak list FILE.pak\n"
    "       trellin-pak extract FILE.pak DIR\n";

// Both \r and \n end a line and empty lines are dropped, so "a\r\nb\n" gives just "a" and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!line.empty()) {
                lines.push_back(line);
            }
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// A member path may not leave the extraction directory.
bool safeMemberPath(const std::string& path) {
    // A path beginning with / names a place outside the folder.
    if (path.empty() || path[0] == '/') {
        return false;
    }
    std::size_t start = 0;
    // The <= also checks the segment after the last slash: "a/b" checks "a", then "b". "a/" ends
    // with an empty segment and is refused, as are "a//b", "./a" and "a/../b".
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

int PakTool::fail(const std::string& message) {
    std::fprintf(err_, "trellin-pak: %s\n", message.c_str());
    return 1;
}

int PakTool::run(int argc, const char* const* argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    // The argument count must match exactly; anything else prints USAGE and returns 2.
    if (command == "create" && argc == 4) {
        return create(argv[2], argv[3]);
    }
    if (command == "list" && argc == 3) {
        return list(argv[2]);
    }
    if (command == "extract" && argc == 4) {
        return extract(argv[2], argv[3]);
    }
    std::fputs(USAGE, err_);
    return 2;
}

int PakTool::create(const std::string& archive, const std::string& directory) {
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        return fail("not a directory: " + directory);
    }
    std::vector<PakMember> members;
    // Errors of the walk land in ec, which stops the loop and is reported after it.
    fs::recursive_directory_iterator it(directory, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A link is packed under its own name: its name is taken as it stands, not resolved.
        std::error_code statusError;
        // is_regular_file follows a link, so a link to a regular file passes here. Folders and
        // other entries are skipped silently; only links to anything else get a line.
        if (!it->is_regular_file(statusError)) {
            if (it->is_symlink(statusError)) {
                std::fprintf(err_, "trellin-pak: skipped, a link to no regular file: %s\n",
                             it->path().c_str());
            }
            continue;
        }
        PakMember member;
        // Relative to the walked folder and written with / separators: DIR/ui/a.rml becomes
        // "ui/a.rml".
        member.path = it->path().lexically_relative(directory).generic_string();
        std::string error;
        if (!readFileBytes(it->path().string(), member.bytes, error)) {
            return fail(error);
        }
        members.push_back(std::move(member));
    }
    if (ec) {
        return fail("cannot walk " + directory + ": " + ec.message());
    }
    Bytes image;
    std::string error;
    // buildPak takes the members by move; its error and a write error are reported the same way.
    if (!buildPak(std::move(members), image, error) || !writeFileBytes(archive, image, error)) {
        return fail(error);
    }
    return 0;
}

bool PakTool::readListing(const std::string& archive, std::string& listing) {
    Bytes bytes;
    std::string error;
    // Fewer than 8 bytes cannot hold the 32-bit value read at byte 4.
    if (!readFileBytes(archive, bytes, error) || bytes.size() < 8) {
        return false;
    }
    // The listing runs from this offset to the end of the file; an offset equal to the size gives
    // an empty listing.
    const uint32_t offset = getU32(bytes, 4);
    if (offset > bytes.size()) {
        return false;
    }
    listing.assign(bytes.begin() + offset, bytes.end());
    return true;
}

int PakTool::list(const std::string& archive) {
    std::string listing;
    // Closes whatever pak file the engine already has open, so the open below is of this archive.
    orvo::FileBase::closePakFile();
    if (!readListing(archive, listing) || !orvo::FileBase::openPakFile(archive.c_str())) {
        return fail("not a valid archive: " + archive);
    }
    int status = 0;
    for (const std::string& path : splitLines(listing)) {
        // Looked up by the hash of the listed path.
        const orvo::PakFile::FileEntry* entry =
            orvo::FileBase::pakFile_->findEntry(orvo::HashString(path.c_str()));
        if (entry == nullptr) {
            // The error is printed and the status becomes 1, but the remaining paths are still
            // listed.
            status = fail("listed path has no member: " + path);
            continue;
        }
        std::fprintf(out_, "%s %u %u\n", path.c_str(), entry->size, entry->packedSize);
    }
    orvo::FileBase::closePakFile();
    return status;
}

int PakTool::extract(const std::string& archive, const std::string& directory) {
    // Members are read the engine's way, under a root path that names the archive.
    if (archive.size() < 4 || archive.find(".pak") != archive.size() - 4) {
        // Reached unless the first ".pak" is the last four characters: "x.pak" passes, while
        // "x.pak.pak" and "x.pak2" do not.
        return fail("the archive's name must end in .pak and hold no other .pak: " + archive);
    }
    std::string listing;
    orvo::FileBase::closePakFile();
    if (!readListing(archive, listing) || !orvo::FileBase::openPakFile(archive.c_str())) {
        return fail("not a valid archive: " + archive);
    }
    // The open only checks that the engine can read the archive; it is closed again before the
    // folder is made.
    orvo::FileBase::closePakFile();
    ExtractFolder folder(directory);
    if (!folder.isOpen()) {
        return fail(folder.openError());
    }
    std::error_code sizeError;
    // The claim limit below is 1032 times this: a 10,000-byte archive lets a member claim at most
    // 10,320,000 bytes.
    const uint64_t archiveSize = fs::file_size(archive, sizeError);
    const orvo::ZqString oldRoot = orvo::FileBase::getRootPath();
    // Every member failure below continues rather than returns, so the old root path is always put
    // back at the end.
    orvo::FileBase::setRootPath(archive.c_str());
    int status = 0;
    for (const std::string& path : splitLines(listing)) {
        // Checked before the engine is asked for the member, so a path like "../x" is neither read
        // nor written.
        if (!safeMemberPath(path)) {
            status = fail("unsafe member path, not extracted: " + path);
            continue;
        }
        orvo::BinaryFile member;
        if (!member.open(path.c_str())) {
            status = fail("cannot open member " + path);
            continue;
        }
        // zlib expands at most about 1032:1, so a member claiming more than that of the whole
        // archive is damaged: refuse it before sizing a buffer to the claim.
        if (uint64_t(member.size()) > MAX_INFLATE_RATIO * archiveSize) {
            status = fail("cannot read member " + path + " (damaged archive)");
            continue;
        }
        Bytes bytes(member.size());
        // A member of size zero skips the read and is written as an empty file.
        if (!bytes.empty() &&
            member.read(bytes.data(), 1, static_cast<uint32_t>(bytes.size())) != bytes.size()) {
            status = fail("cannot read member " + path + " (damaged archive)");
            continue;
        }
        std::string error;
        // ExtractFolder refuses a link on the way, which the path check cannot see.
        if (!folder.write(path, bytes, error)) {
            status = fail("member " + path + " not extracted: " + error);
        }
    }
    orvo::FileBase::closePakFile();
    orvo::FileBase::setRootPath(oldRoot);
    return status;
}

}  // namespace trellin
