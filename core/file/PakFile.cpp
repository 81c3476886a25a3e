/*
 * Reads the data archive, either from disk or from an image in memory. Construction takes the
 * 8-byte header (the data start, then the listing offset), reads the 16-byte directory entries
 * that lie between them, allocates the inflate buffer and marks the archive idle. Member reads go
 * through a PakCursor that carries this archive's serial and an entry index, so one archive serves
 * many open members. Each read first moves the archive to its own bytes through moveTo, which
 * tracks archivePosition_ to skip needless seeks. Stored members read in pieces; compressed
 * members inflate whole through zlib, which allocates from FileMemory. Open failures share one
 * SaidOnce, which a successful open clears.
 */
#include "core/file/PakFile.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "core/file/FileLog.h"
#include "core/file/FileMemory.h"
#include "core/file/RegularFile.h"
#include "core/file/TextFile.h"
#include "core/log/SaidOnce.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "archive directory entries are read as they lie on disk");

namespace orvo {

namespace {

// Two little-endian words: the data start (which is also the end of the directory), then the
// listing offset.
constexpr uint32_t HEADER_BYTES = 8;
// Four 32-bit words per entry, laid out as FileEntry.
constexpr uint32_t ENTRY_BYTES = 16;
// readRetrying tries again only while a read returns nothing.
constexpr int READ_ATTEMPTS = 5;
constexpr int BUFFER_CATEGORY = 0;
constexpr uint32_t LISTING_LINE_LIMIT = 4095;

// The item count and size are widened to size_t before they are multiplied.
voidpf zlibAlloc(voidpf, uInt items, uInt size) {
    return FileMemory::allocate(std::size_t(items) * size, BUFFER_CATEGORY);
}

void zlibFree(voidpf, voidpf block) { FileMemory::release(block); }

// Each archive object gets its own serial, so that a cursor can tell its archive from one
// opened later at the same address.
uint32_t nextSerial() {
    static uint32_t last = 0;
    // Skipping 0 on wrap-around means 0 is never handed out as a serial.
    if (++last == 0) {
        ++last;
    }
    return last;
}

// Every open of a path under a failed archive tries it again; the failure is said once, until
// an archive opens or the failure changes.
SaidOnce& failureSaid() {
    static SaidOnce said;
    return said;
}

void reportFailure(const char* what, const ZqString& archive) {
    if (failureSaid().firstFor(std::string(what) + archive.c_str())) {
        logFileError(what, archive);
    }
}

// A relative archive path is looked up from the working folder: a game started from another
// folder finds nothing there, so the line for a missing archive names both. Any other failure
// says its own reason.
void reportUnopenable(const ZqString& archive, int error) {
    char folder[1024];
    // Three cases fall back to the plain reason: an error other than ENOENT, an absolute path, or
    // getcwd failing (for example a working folder of 1024 bytes or more). For "data.pak" missing
    // under /games, the line reads "...: data.pak, looked for in /games".
    if (error != ENOENT || archive.c_str()[0] == '/' || getcwd(folder, sizeof folder) == nullptr) {
        const std::string what =
            std::string("the archive cannot be opened (") + RegularFile::reason(error) + "): ";
        reportFailure(what.c_str(), archive);
        return;
    }
    reportFailure("the archive cannot be opened (was the game started from another folder?): ",
                  archive + ", looked for in " + folder);
}

}  // namespace

PakFile::PakFile(const ZqString& path, uint32_t inflateBufferSize)
    : PakFile(path, nullptr, 0, inflateBufferSize, true) {}

// The image is read in place and is never released here: pakClose skips rawClose for it and the
// destructor frees only the inflate buffer, so the image must outlive the archive.
PakFile::PakFile(const ZqString& path, const void* image, uint32_t imageSize,
                 uint32_t inflateBufferSize)
    : PakFile(path, image, imageSize, inflateBufferSize, false) {}

PakFile::PakFile(const ZqString& path, const void* image, uint32_t imageSize,
                 uint32_t inflateBufferSize, bool openFromDisk)
    : archiveName_(path),
      serial_(nextSerial()),
      dataStart_(0),
      listingOffset_(0),
      archivePosition_(0),
      ramImage_(static_cast<const unsigned char*>(image)),
      ramImageSize_(imageSize),
      ramPosition_(0),
      inflateBuffer_(nullptr),
      inflateBufferSize_(inflateBufferSize),
      archiveSize_(0) {
    // PAK_BUSY holds during construction; construct sets PAK_IDLE only once it has fully
    // succeeded, and every failure sets PAK_NONE.
    pakFileStatus_ = PAK_BUSY;
    if (openFromDisk && !rawOpenRead(path)) {
        // errno is read straight after the failed open, before anything else can change it.
        reportUnopenable(path, errno);
        pakFileStatus_ = PAK_NONE;
        return;
    }
    construct();
}

PakFile::~PakFile() {
    pakFileStatus_ = PAK_NONE;
    pakClose();
    directory_.clear();
    FileMemory::release(inflateBuffer_);
}

bool PakFile::fail() {
    pakFileStatus_ = PAK_NONE;
    pakClose();
    return false;
}

// The header and the directory must lie inside the archive: a bad header fails the archive
// instead of sizing a directory from garbage.
void PakFile::construct() {
    archiveSize_ = pakGetFileSize();
    unsigned char header[HEADER_BYTES];
    // The size is checked first, so a file shorter than 8 bytes is never read.
    if (archiveSize_ < HEADER_BYTES || readRetrying(header, HEADER_BYTES) != HEADER_BYTES) {
        reportFailure("not an archive (no whole header): ", archiveName_);
        fail();
        return;
    }
    std::memcpy(&dataStart_, header, 4);
    std::memcpy(&listingOffset_, header + 4, 4);
    // Keeps the whole directory inside the file.
    if (dataStart_ < HEADER_BYTES || dataStart_ > archiveSize_) {
        reportFailure("not an archive, or cut short before its directory ends: ", archiveName_);
        fail();
        return;
    }
    // For example, a data start of 40 gives (40 - 8) / 16 = 2 entries; 30 gives 1 entry, and the 6
    // bytes left over are ignored.
    const uint32_t count = (dataStart_ - HEADER_BYTES) / ENTRY_BYTES;
    if (count > 0) {
        const FileEntry zero = {0, 0, 0, 0};
        // count is at most (2^32 - 8) / 16, so count * 16 still fits in 32 bits. resize reports an
        // allocation failure by returning false.
        if (!directory_.resize(count, zero) ||
            readRetrying(directory_.data(), count * ENTRY_BYTES) != count * ENTRY_BYTES) {
            reportFailure("cannot read the archive's directory: ", archiveName_);
            directory_.clear();
            fail();
            return;
        }
    }
    pakFileStatus_ = PAK_IDLE;
    // Cleared only after success, so the next archive that fails is reported again even if it
    // fails the same way.
    failureSaid().forget();
    inflateBuffer_ =
        static_cast<unsigned char*>(FileMemory::allocate(inflateBufferSize_, BUFFER_CATEGORY));
    // A missing buffer does not fail the archive: stored members still read, but inflateMember
    // returns 0 for any compressed member.
    if (inflateBuffer_ == nullptr) {
        inflateBufferSize_ = 0;
    }
}

uint32_t PakFile::pakRead(void* buffer, uint32_t n) {
    if (ramImage_ == nullptr) {
        return rawRead(buffer, n);
    }
    // For a memory image, reads are clamped to the bytes left, so they never run past
    // ramImageSize_.
    const uint32_t left = ramImageSize_ - ramPosition_;
    const uint32_t count = n < left ? n : left;
    std::memcpy(buffer, ramImage_ + ramPosition_, count);
    ramPosition_ += count;
    return count;
}

bool PakFile::pakSeek(uint32_t position) {
    if (ramImage_ == nullptr) {
        return rawSeek(position);
    }
    // A position equal to the size is allowed: it stands at the end.
    if (position > ramImageSize_) {
        return false;
    }
    ramPosition_ = position;
    return true;
}

void PakFile::pakClose() {
    if (ramImage_ == nullptr) {
        rawClose();
    }
}

uint32_t PakFile::pakGetFileSize() {
    return ramImage_ == nullptr ? rawGetFileSize() : ramImageSize_;
}

// Skips the seek when the tracked position already matches. This depends on every read going
// through readRetrying. A failed seek leaves archivePosition_ as it was.
bool PakFile::moveTo(uint32_t absolute) {
    if (archivePosition_ == absolute) {
        return true;
    }
    if (!pakSeek(absolute)) {
        return false;
    }
    archivePosition_ = absolute;
    return true;
}

// A short read that returns anything is kept as it is; only a read of nothing is tried again, up
// to five times. A request of 0 bytes does no read.
uint32_t PakFile::readRetrying(void* buffer, uint32_t n) {
    uint32_t got = 0;
    for (int attempt = 0; attempt < READ_ATTEMPTS && got == 0 && n > 0; ++attempt) {
        got = pakRead(buffer, n);
    }
    archivePosition_ += got;
    return got;
}

// The sum is done in 64 bits so that an offset near 2^32 cannot wrap past the check. For example,
// a data start of 40, offset 100 and stored size 60 need an archive of at least 200 bytes.
bool PakFile::inBounds(const FileEntry& entry) const {
    const uint64_t span = entry.packedSize != 0 ? entry.packedSize : entry.size;
    return uint64_t(dataStart_) + entry.offset + span <= archiveSize_;
}

// A linear scan in which the first entry with the hash wins, so a later entry with the same hash
// is never found.
const PakFile::FileEntry* PakFile::findEntry(HashString name) const {
    for (const FileEntry& entry : directory_) {
        if (entry.nameHash == name.getHash()) {
            return &entry;
        }
    }
    return nullptr;
}

bool PakFile::pakExists(const ZqString& name) const {
    return findEntry(HashString(name.c_str())) != nullptr;
}

// A trial read into a block of the member's size, which is dropped: the archive's file position
// moves, and every member read seeks to its own first.
bool PakFile::readsWhole(uint32_t entry) {
    const FileEntry& member = directory_[entry];
    if (!inBounds(member)) {
        return false;
    }
    if (member.packedSize == 0) {
        return true;
    }
    // A member of size 0 still gets one byte, so allocate is never asked for 0. inflateMember is
    // called with n equal to the size, the only length it accepts.
    void* block = FileMemory::allocate(member.size == 0 ? 1 : member.size, BUFFER_CATEGORY);
    PakCursor cursor;
    cursor.archive = serial_;
    cursor.entry = entry;
    const bool whole = block != nullptr && inflateMember(cursor, block, member.size) == member.size;
    FileMemory::release(block);
    return whole;
}

bool PakFile::pakReadable(const ZqString& name) {
    const FileEntry* entry = findEntry(HashString(name.c_str()));
    // The entry index is recovered from the pointer's distance into directory_.
    return entry != nullptr && readsWhole(static_cast<uint32_t>(entry - directory_.data()));
}

uint32_t PakFile::countUnreadableMembers() {
    uint32_t unreadable = 0;
    for (uint32_t entry = 0; entry < directory_.size(); ++entry) {
        unreadable += readsWhole(entry) ? 0 : 1;
    }
    return unreadable;
}

bool PakFile::holds(const PakCursor& cursor) const {
    // A cursor from an archive that has since been replaced fails here, because its serial differs
    // even when the new archive sits at the same address.
    return cursor.archive == serial_ && cursor.entry < directory_.size();
}

uint32_t PakFile::pakGetCurrentFileSize(const PakCursor& cursor) const {
    return holds(cursor) ? directory_[cursor.entry].size : 0;
}

// A member whose bytes would lie outside the archive cannot be opened, and says so: the
// archive was cut short. Opening touches no archive I/O: each read first puts the archive
// where its member stands.
bool PakFile::pakOpenFile(const ZqString& name, PakCursor& cursor) const {
    const FileEntry* entry = findEntry(HashString(name.c_str()));
    if (entry == nullptr) {
        return false;
    }
    if (!inBounds(*entry)) {
        logFileError("the archive ends before this member does (cut short?): ", name);
        return false;
    }
    cursor.archive = serial_;
    cursor.entry = static_cast<uint32_t>(entry - directory_.data());
    cursor.position = 0;
    cursor.end = false;
    cursor.name = name;
    return true;
}

uint32_t PakFile::pakReadFile(PakCursor& cursor, void* buffer, uint32_t n) {
    if (!holds(cursor)) {
        return 0;
    }
    const FileEntry& entry = directory_[cursor.entry];
    if (entry.packedSize != 0) {
        return inflateMember(cursor, buffer, n);
    }
    // For example, with a size of 100, a position of 90 and n of 32, only 10 bytes are requested,
    // and the cursor reaches the end at 100. A read at the end returns 0 without any I/O.
    const uint32_t left = entry.size - cursor.position;
    const uint32_t request = n < left ? n : left;
    uint32_t count = 0;
    // The absolute spot is worked out from the cursor on every read, so cursors read in turn each
    // move the archive back to their own bytes.
    if (request > 0 && moveTo(dataStart_ + entry.offset + cursor.position)) {
        count = readRetrying(buffer, request);
    }
    cursor.position += count;
    if (cursor.position == entry.size) {
        cursor.end = true;
    }
    return count;
}

// A compressed member is read whole, from its start; a read of any other length is refused
// and logged, since it shows data stored the wrong way. The read fails (fewer than n bytes)
// when the stream is damaged, runs out of packed bytes, or inflates to more or fewer bytes
// than the member's size.
uint32_t PakFile::inflateMember(const PakCursor& cursor, void* buffer, uint32_t n) {
    const FileEntry& entry = directory_[cursor.entry];
    if (n != entry.size) {
        logFileError("a compressed member can only be read whole, not in pieces: ", cursor.name);
        return 0;
    }
    if (inflateBuffer_ == nullptr || !moveTo(dataStart_ + entry.offset)) {
        return 0;
    }
    z_stream stream;
    // Zeroing leaves opaque and next_in null before inflateInit, which reads them.
    std::memset(&stream, 0, sizeof(stream));
    stream.zalloc = zlibAlloc;
    stream.zfree = zlibFree;
    if (inflateInit(&stream) != Z_OK) {
        return 0;
    }
    stream.next_out = static_cast<Bytef*>(buffer);
    stream.avail_out = n;
    uint32_t packedLeft = entry.packedSize;
    int result = Z_OK;
    while (result != Z_STREAM_END && packedLeft > 0) {
        // For example, 10000 packed bytes through a 4096-byte buffer are fed in chunks of 4096,
        // 4096 and 1808.
        const uint32_t chunk = packedLeft < inflateBufferSize_ ? packedLeft : inflateBufferSize_;
        if (readRetrying(inflateBuffer_, chunk) != chunk) {
            break;
        }
        packedLeft -= chunk;
        stream.next_in = inflateBuffer_;
        stream.avail_in = chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_NEED_DICT) {
            break;
        }
    }
    const uint32_t inflated = static_cast<uint32_t>(stream.total_out);
    inflateEnd(&stream);
    // Success needs the stream to end and exactly n bytes to come out.
    if (result == Z_STREAM_END && inflated == n) {
        return n;
    }
    // A short result signals failure because callers asked for the whole size. A stream that fills
    // all n bytes without ending returns 0.
    return inflated < n ? inflated : 0;
}

bool PakFile::pakSeekFile(PakCursor& cursor, uint32_t position) {
    if (!holds(cursor)) {
        return false;
    }
    const FileEntry& entry = directory_[cursor.entry];
    // A compressed member can only go back to its start, because it is read whole.
    if (entry.packedSize != 0 && position != 0) {
        return false;
    }
    // Clamped to the size: with a size of 100, a seek to 250 lands at 100 and marks the cursor's
    // end.
    const uint32_t target = position < entry.size ? position : entry.size;
    if (!moveTo(dataStart_ + entry.offset + target)) {
        return false;
    }
    cursor.position = target;
    if (target == entry.size) {
        cursor.end = true;
    }
    return true;
}

bool PakFile::readDirectory(const ZqString& directory, Array<ZqString>& files,
                            Array<ZqString>& directories) {
    // The listing runs from listingOffset_ to the end of the archive.
    if (listingOffset_ > archiveSize_ || !moveTo(listingOffset_)) {
        return false;
    }
    // An empty listing still allocates one byte, so allocate is never asked for 0.
    const uint32_t length = archiveSize_ - listingOffset_;
    unsigned char* block = static_cast<unsigned char*>(
        FileMemory::allocate(length == 0 ? 1 : length, BUFFER_CATEGORY));
    if (block == nullptr) {
        return false;
    }
    if (readRetrying(block, length) != length) {
        FileMemory::release(block);
        return false;
    }
    TextFile listing(LISTING_LINE_LIMIT, LISTING_LINE_LIMIT);
    bool matched = false;
    if (listing.open(block, length)) {
        for (;;) {
            const ZqString line = listing.getLine();
            if (listing.getError() == ERROR_SHORT_READ) {
                break;
            }
            // Lines under the directory are taken to lie together: once matching has started, the
            // first line that does not match ends the scan.
            if (line.compare(0, directory.size(), directory) != 0) {
                if (matched) {
                    break;
                }
                continue;
            }
            matched = true;
            // A line no longer than the directory name, such as the directory itself, adds
            // nothing.
            if (line.size() <= directory.size()) {
                continue;
            }
            const ZqString rest = line.substr(directory.size() + 1);
            const std::size_t slash = rest.find('/');
            if (slash == ZqString::npos) {
                files.pushBack(rest);
                continue;
            }
            const ZqString subdirectory = rest.substr(0, slash);
            // Repeated subdirectories are dropped only against the last one added. For "ui" with
            // the lines "ui/hud.rml", "ui/fonts/a.ttf" and "ui/fonts/b.ttf", the result is files
            // {hud.rml} and directories {fonts}.
            if (directories.empty() || directories[directories.size() - 1] != subdirectory) {
                directories.pushBack(subdirectory);
            }
        }
    }
    FileMemory::release(block);
    // Returns true even when no line matched or the listing could not be opened.
    return true;
}

}  // namespace orvo
