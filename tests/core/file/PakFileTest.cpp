/*
 * Tests the archive reader. Archives are built with buildPak, or by hand: a header of two 32-bit
 * values (data start and listing offset), 16-byte directory entries of hash, offset, packed size
 * and size, the member bytes, and a listing text. usePak writes the image into the fixture's
 * TempDirectory and names it as the root, so the next exists or open loads FileBase::pakFile_.
 * Some tests read through BinaryFile and TextFile; others drive PakFile's cursor calls directly. A
 * RAM image registered under a name opens like a file on disk, and MalformedArchives runs each bad
 * image both ways.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/file/BinaryFile.h"
#include "core/file/FileUtils.h"
#include "core/file/PakFile.h"
#include "core/file/TextFile.h"
#include "core/log/Logger.h"
#include "tests/core/file/TempDirectory.h"
#include "tests/support/LogCheck.h"
#include "tools/datawriter/PakWriter.h"

using namespace orvo;
using trellin::Bytes;
using trellin_test::bytesOf;
using trellin_test::TempDirectory;

namespace {

std::string pattern(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    uint32_t x = seed;
    for (char& c : s) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>('a' + (x >> 24) % 7);
    }
    return s;
}

Bytes makePak(const std::vector<trellin::PakMember>& members) {
    Bytes image;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // a failed build still fails the test.
    EXPECT_TRUE(trellin::buildPak(members, image, error)) << error;
    return image;
}

// An archive written to disk and named by the root path.
class PakFileTest : public ::testing::Test {
protected:
    // Each call replaces trellin.pak in the fixture directory. The archive is loaded only by the
    // next open or exists, which is why tests call exists before using pakFile_.
    void usePak(const Bytes& image) {
        dir.write("trellin.pak", image);
        FileBase::setRootPath((dir / "trellin.pak").c_str());
    }
    std::string read(BinaryFile& file, uint32_t n) {
        std::string s(n, '\0');
        // The string shrinks to what was actually delivered, so a short read shows up as a shorter
        // result.
        s.resize(file.read(&s[0], 1, n));
        return s;
    }
    std::string pakRead(PakFile& pak, PakCursor& cursor, uint32_t n) {
        std::string s(n, '\0');
        s.resize(pak.pakReadFile(cursor, &s[0], n));
        return s;
    }
    TempDirectory dir;
};

}  // namespace

TEST_F(PakFileTest, StoredMemberReadInPieces) {
    const std::string body = pattern(2500, 1);
    usePak(makePak({{"a/stored.tga", bytesOf(body)}}));
    // This loads the archive, so pakFile_ can be dereferenced on the next line.
    ASSERT_TRUE(FileUtils::exists("a/stored.tga"));
    PakFile& pak = *FileBase::pakFile_;
    PakCursor cursor;
    ASSERT_TRUE(pak.pakOpenFile("a/stored.tga", cursor));
    EXPECT_EQ(pakRead(pak, cursor, 1000), body.substr(0, 1000));
    EXPECT_EQ(pakRead(pak, cursor, 1000), body.substr(1000, 1000));
    EXPECT_FALSE(cursor.end);
    // Only 500 of the 2500 bytes remain, and reaching the end sets cursor.end; one more read gives
    // "".
    EXPECT_EQ(pakRead(pak, cursor, 1000), body.substr(2000));
    EXPECT_TRUE(cursor.end);
    EXPECT_EQ(pakRead(pak, cursor, 1000), "");
}

TEST_F(PakFileTest, CompressedMemberIsReadWhole) {
    trellin_test::expectLog(
        "File Error: a compressed member can only be read whole, not in pieces: big.txt");
    const std::string body = pattern(300000, 2);  // larger than the inflate buffer
    usePak(makePak({{"big.txt", bytesOf(body)}, {"next.txt", bytesOf("NEXT")}}));
    BinaryFile file;
    ASSERT_TRUE(file.open("big.txt"));
    // A partial read of a compressed member gives nothing and writes the expected log line. Only a
    // read of the whole size from position 0 succeeds.
    EXPECT_EQ(read(file, 100), "");
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(read(file, uint32_t(body.size())), body);
    // A second whole read still gives this member, never the bytes that follow it.
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(read(file, uint32_t(body.size())), body);
    // Position 0 is the only seek a compressed member takes.
    EXPECT_FALSE(file.seek(1));
}

TEST_F(PakFileTest, SeeksWithinAStoredMember) {
    usePak(makePak({{"m.tga", bytesOf("0123456789")}}));
    ASSERT_TRUE(FileUtils::exists("m.tga"));
    PakFile& pak = *FileBase::pakFile_;
    PakCursor cursor;
    ASSERT_TRUE(pak.pakOpenFile("m.tga", cursor));
    EXPECT_TRUE(pak.pakSeekFile(cursor, 4));
    // Seeks are absolute: seeking to 4 twice stays at 4, so the read gives "45".
    EXPECT_TRUE(pak.pakSeekFile(cursor, 4));
    EXPECT_EQ(pakRead(pak, cursor, 2), "45");
    // A seek past the 10 bytes succeeds but sets the end, and the read that follows gives "".
    EXPECT_TRUE(pak.pakSeekFile(cursor, 50));
    EXPECT_TRUE(cursor.end);
    EXPECT_EQ(pakRead(pak, cursor, 2), "");
    PakCursor none;
    // A cursor that never opened a member refuses seeks and reads.
    EXPECT_FALSE(pak.pakSeekFile(none, 0));
    EXPECT_EQ(pakRead(pak, none, 2), "");
}

TEST_F(PakFileTest, NestedOpensContinueWhereTheyStopped) {
    const std::string a = pattern(3000, 3);
    const std::string b = pattern(3000, 4);
    usePak(makePak({{"a.tga", bytesOf(a)}, {"b", bytesOf(b)}}));
    BinaryFile first;
    ASSERT_TRUE(first.open("a.tga"));
    EXPECT_EQ(read(first, 1000), a.substr(0, 1000));
    {
        BinaryFile second;
        ASSERT_TRUE(second.open("b"));
        EXPECT_EQ(read(second, 3000), b);
    }
    // The inner file's open and read left the first file's place intact, so it continues at byte
    // 1000.
    EXPECT_EQ(read(first, 2000), a.substr(1000));
}

TEST_F(PakFileTest, FirstOfTwoEntriesWithOneHashWins) {
    // Two directory entries named alike, pointing at "AAAA" and "BBBB".
    Bytes image;
    // The data start is 40, the 8-byte header plus two 16-byte entries. The listing follows the 8
    // data bytes, at 48.
    trellin::putU32(image, 8 + 32);
    trellin::putU32(image, 8 + 32 + 8);
    for (uint32_t offset : {0u, 4u}) {
        trellin::putU32(image, HashString::calculateHash("twin"));
        // Entry offsets count from the data start: 0 points at "AAAA" and 4 at "BBBB". Both
        // entries carry the hash of "twin", and a packed size of 0 marks a stored member.
        trellin::putU32(image, offset);
        trellin::putU32(image, 0);
        trellin::putU32(image, 4);
    }
    for (char c : std::string("AAAABBBBtwin\n")) {
        image.push_back(static_cast<uint8_t>(c));
    }
    usePak(image);
    BinaryFile file;
    ASSERT_TRUE(file.open("twin"));
    EXPECT_EQ(read(file, 4), "AAAA");
}

TEST_F(PakFileTest, OneArchiveAtATime) {
    usePak(makePak({{"x", bytesOf("x")}}));
    ASSERT_TRUE(FileUtils::exists("x"));
    PakFile* open = FileBase::pakFile_;
    // While an archive is open, a second openPakFile is refused and the open archive is kept.
    EXPECT_FALSE(FileBase::openPakFile((dir / "trellin.pak").c_str()));
    EXPECT_EQ(FileBase::pakFile_, open);
    EXPECT_TRUE(FileBase::closePakFile());
    // Closing when no archive is open reports false.
    EXPECT_FALSE(FileBase::closePakFile());
}

TEST_F(PakFileTest, ListingByDirectory) {
    usePak(makePak({{"shaders/GLSL/a.vert", bytesOf("a")},
                    {"shaders/GLSL/a.frag", bytesOf("b")},
                    {"shaders/GLSL/lib/common.glsl", bytesOf("c")},
                    {"shaders/GLSL/lib/more.glsl", bytesOf("d")},
                    {"shaders/GLSL/old/x.vert", bytesOf("e")},
                    {"textures/t.png", bytesOf("f")}}));
    ASSERT_TRUE(FileUtils::exists("textures/t.png"));
    Array<ZqString> files;
    Array<ZqString> directories;
    ASSERT_TRUE(FileBase::pakFile_->readDirectory("shaders/GLSL", files, directories));
    ASSERT_EQ(files.size(), 2u);
    // Names come back as "a.frag" before "a.vert", though they were given in the other order.
    // Files in deeper folders and in "textures" are left out.
    EXPECT_EQ(files[0], "a.frag");
    EXPECT_EQ(files[1], "a.vert");
    ASSERT_EQ(directories.size(), 2u);
    // "lib" holds two files but is listed once, like "old".
    EXPECT_EQ(directories[0], "lib");
    EXPECT_EQ(directories[1], "old");
    // Member reads still work after the listing moved the archive.
    BinaryFile file;
    ASSERT_TRUE(file.open("textures/t.png"));
    EXPECT_EQ(read(file, 1), "f");
}

TEST_F(PakFileTest, EmptyDirectoryStillListsItsListing) {
    Bytes image;
    // The data start and listing offset are both 8, so the archive has no directory entries and
    // only its listing text.
    trellin::putU32(image, 8);
    trellin::putU32(image, 8);
    for (char c : std::string("docs/readme.txt\r\ndocs/x\r\n")) {
        image.push_back(static_cast<uint8_t>(c));
    }
    usePak(image);
    // With no entries, exists is false, yet the archive itself did open, as the next check shows.
    EXPECT_FALSE(FileUtils::exists("docs/readme.txt"));
    ASSERT_NE(FileBase::pakFile_, nullptr);
    Array<ZqString> files;
    Array<ZqString> directories;
    ASSERT_TRUE(FileBase::pakFile_->readDirectory("docs", files, directories));
    // The listing alone supplies the names, with each "\r\n" removed.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "readme.txt");
}

TEST_F(PakFileTest, ArchiveImageInMemory) {
    const Bytes image = makePak({{"m/one.txt", bytesOf(pattern(5000, 5))}});
    ASSERT_TRUE(FileBase::registerRamPakFile("ram.pak", image.data(), uint32_t(image.size())));
    // A name that is already registered cannot be registered again.
    EXPECT_FALSE(FileBase::registerRamPakFile("ram.pak", image.data(), uint32_t(image.size())));
    FileBase::setRootPath("ram.pak");
    BinaryFile file;
    ASSERT_TRUE(file.open("m/one.txt"));
    EXPECT_EQ(read(file, 5000), pattern(5000, 5));
    file.close();
    EXPECT_TRUE(FileBase::unregisterRamPakFile("ram.pak"));
    // Unregistering the image that is open as the archive closes it, and a second unregister finds
    // nothing.
    EXPECT_EQ(FileBase::pakFile_, nullptr);
    EXPECT_FALSE(FileBase::unregisterRamPakFile("ram.pak"));
}

namespace {

// One malformed image and how the reader must respond to it: whether the archive opens, and which
// log line (if any) reports the member or archive.
struct BadArchive {
    const char* what;
    Bytes image;
    bool opens;  // whether the archive itself is accepted
    // The line the log says it in, where the member cannot be opened at all, before the name of
    // the archive (or of the member, where the archive opens); null where it opens and the
    // failing read is the sign.
    const char* logged;
};

// The lines of a bad archive, before the archive's name (the member's for the last).
const char* const NO_HEADER = "File Error: not an archive (no whole header): ";
const char* const CUT_DIRECTORY =
    "File Error: not an archive, or cut short before its directory ends: ";
const char* const CUT_MEMBER =
    "File Error: the archive ends before this member does (cut short?): ";

// Only the two header values; withEntry appends the single entry and its data.
Bytes header(uint32_t dataStart, uint32_t listingOffset) {
    Bytes b;
    trellin::putU32(b, dataStart);
    trellin::putU32(b, listingOffset);
    return b;
}

// Appends one 16-byte entry for member "m", followed by its bytes. With header(24, 24), the data
// starts right after that entry, at 8 + 16 = 24.
Bytes withEntry(Bytes b, uint32_t offset, uint32_t packed, uint32_t size, const Bytes& data) {
    trellin::putU32(b, HashString::calculateHash("m"));
    trellin::putU32(b, offset);
    trellin::putU32(b, packed);
    trellin::putU32(b, size);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A zlib stream of the text at level 9. compressBound gives room for the worst case, and the
// vector is then cut to the size compress2 reports.
Bytes deflated(const std::string& text) {
    uLongf n = compressBound(uLong(text.size()));
    Bytes out(n);
    compress2(out.data(), &n, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
    out.resize(n);
    return out;
}

std::vector<BadArchive> badArchives() {
    const std::string text = pattern(4000, 6);
    const Bytes z = deflated(text);
    // "cut" keeps the first half of the stream; "damaged" flips two bytes in its middle. Both
    // still open as members, but their whole read must come back short.
    Bytes cut(z.begin(), z.begin() + long(z.size() / 2));
    Bytes damaged = z;
    damaged[z.size() / 2] ^= 0x55;
    damaged[z.size() / 2 + 1] ^= 0xAA;
    const uint32_t zs = uint32_t(z.size());
    return {
        {"shorter than the header", Bytes{8, 0, 0}, false, NO_HEADER},
        {"data start 0", header(0, 8), false, CUT_DIRECTORY},
        {"data start inside the header", header(4, 8), false, CUT_DIRECTORY},
        {"directory beyond the file", header(8 + 16 * 1000, 8), false, CUT_DIRECTORY},
        {"stored member beyond the file", withEntry(header(24, 24), 0, 0, 100, Bytes(10, 'x')),
         true, CUT_MEMBER},
        {"member offset beyond the file",
         withEntry(header(24, 24), 0xFFFFFFF0u, 0, 4, Bytes(4, 'x')), true, CUT_MEMBER},
        {"packed size beyond the file", withEntry(header(24, 24), 0, zs + 100, 4000, z), true,
         CUT_MEMBER},
        // Past the end by less than the header and directory before the data.
        {"stored member 1 byte beyond the file",
         withEntry(header(24, 24), 0, 0, 11, Bytes(10, 'x')), true, CUT_MEMBER},
        {"stored member 24 bytes beyond the file",
         withEntry(header(24, 24), 0, 0, 34, Bytes(10, 'x')), true, CUT_MEMBER},
        {"member offset 1 byte beyond the file",
         withEntry(header(24, 24), 1, 0, 10, Bytes(10, 'x')), true, CUT_MEMBER},
        {"packed size 1 byte beyond the file", withEntry(header(24, 24), 0, zs + 1, 4000, z), true,
         CUT_MEMBER},
        {"truncated stream", withEntry(header(24, 24), 0, uint32_t(cut.size()), 4000, cut), true,
         nullptr},
        {"damaged stream", withEntry(header(24, 24), 0, zs, 4000, damaged), true, nullptr},
        {"inflates to fewer bytes", withEntry(header(24, 24), 0, zs, 4100, z), true, nullptr},
        {"inflates to more bytes", withEntry(header(24, 24), 0, zs, 3900, z), true, nullptr},
    };
}

}  // namespace

// No malformed archive crashes or reads out of bounds: a bad header leaves no archive open,
// a bad member cannot be opened or read whole. Each case runs from a file and from memory.
TEST_F(PakFileTest, MalformedArchives) {
    for (const BadArchive& bad : badArchives()) {
        for (bool inMemory : {false, true}) {
            TempDirectory::resetFileState();
            if (bad.logged != nullptr) {
                // The archive name in the expected line is the registered name for a RAM image and
                // the full path for a file. Where the archive opens, the line names the member "m"
                // instead.
                const std::string archive = inMemory ? "bad.pak" : dir / "trellin.pak";
                // The archive name or the member name is appended to the expected line, matching
                // the field's comment.
                trellin_test::expectLog(bad.logged + (bad.opens ? "m" : archive));
            }
            if (inMemory) {
                ASSERT_TRUE(FileBase::registerRamPakFile("bad.pak", bad.image.data(),
                                                         uint32_t(bad.image.size())));
                FileBase::setRootPath("bad.pak");
            } else {
                usePak(bad.image);
            }
            BinaryFile file;
            const bool opened = file.open("m");
            // An archive object is left only for images that are accepted.
            EXPECT_EQ(FileBase::pakFile_ != nullptr, bad.opens) << bad.what;
            if (bad.logged != nullptr) {
                EXPECT_FALSE(opened) << bad.what;
                // The last log line must contain the expected message; the line itself is printed
                // when it does not.
                EXPECT_NE(std::string(ZqLog.getLine()).find(bad.logged), std::string::npos)
                    << bad.what << ": " << ZqLog.getLine();
            }
            if (opened) {
                // One spare byte keeps the buffer non-empty, whatever size the member reports.
                std::vector<char> buffer(file.size() + 1);
                // A member that opens but is broken must deliver fewer bytes than its size, with
                // ERROR_SHORT_READ.
                EXPECT_LT(file.read(buffer.data(), 1, file.size()), file.size()) << bad.what;
                EXPECT_EQ(file.getError(), FileBase::ERROR_SHORT_READ) << bad.what;
            } else {
                EXPECT_EQ(file.getError(), FileBase::ERROR_NOT_FOUND) << bad.what;
            }
            if (FileBase::pakFile_ != nullptr) {
                Array<ZqString> files;
                Array<ZqString> directories;
                // The listing is read only to show that walking a bad archive does not crash; its
                // result is not checked.
                FileBase::pakFile_->readDirectory("", files, directories);
            }
            if (inMemory) {
                // Unregistering frees the name, since registering "bad.pak" again for the next
                // case would otherwise fail.
                FileBase::unregisterRamPakFile("bad.pak");
            }
        }
    }
}

// Each file reads only the member it opened, whatever other files open, read and close in
// between; a loose file opened before the archive keeps reading the disk.
TEST_F(PakFileTest, EachFileReadsWhatItOpened) {
    const std::string a = pattern(3000, 7);
    const std::string b = pattern(3000, 8);
    dir.write("loose/x.txt", std::string("LOOSE BYTES"));
    FileBase::setRootPath((dir / "loose").c_str());
    BinaryFile loose;
    // This file is opened while the root still names a folder, so it keeps reading from disk after
    // the root moves to the archive.
    ASSERT_TRUE(loose.open("x.txt"));
    EXPECT_EQ(read(loose, 2), "LO");

    usePak(makePak({{"a.tga", bytesOf(a)}, {"b.tga", bytesOf(b)}}));
    BinaryFile first;
    BinaryFile second;
    ASSERT_TRUE(first.open("a.tga"));
    ASSERT_TRUE(second.open("b.tga"));
    EXPECT_EQ(read(first, 100), a.substr(0, 100));
    EXPECT_EQ(read(second, 100), b.substr(0, 100));
    // The reads alternate between two members, and each file continues where it stopped.
    EXPECT_EQ(read(first, 100), a.substr(100, 100));
    EXPECT_EQ(read(loose, 4), "OSE ");
    ASSERT_TRUE(first.close());
    EXPECT_EQ(read(second, 100), b.substr(100, 100));
    // After the close and a new open, reading starts again at byte 0.
    ASSERT_TRUE(first.open("a.tga"));
    ASSERT_TRUE(second.seek(2990));
    EXPECT_EQ(read(first, 10), a.substr(0, 10));
    // Only 10 bytes remain after 2990, so a request for 100 returns the last 10.
    EXPECT_EQ(read(second, 100), b.substr(2990));
    EXPECT_EQ(read(loose, 100), "BYTES");
}

// A member whose archive was closed, or replaced by another, reads nothing (and says so)
// rather than another member's bytes.
TEST_F(PakFileTest, MemberOfAClosedArchiveFails) {
    // The count of 2 covers the lines written by the failing calls on `file` after the archive is
    // replaced.
    trellin_test::expectLog("File Error: the archive of this open member was closed: a.tga", 2);
    dir.write("other/trellin.pak", makePak({{"c.tga", bytesOf("CCCCCCCC")}}));
    usePak(makePak({{"a.tga", bytesOf("AAAAAAAA")}}));
    BinaryFile file;
    ASSERT_TRUE(file.open("a.tga"));
    EXPECT_EQ(read(file, 2), "AA");
    // The root moves to a second archive, which replaces the first when `other` opens, while
    // `file` is still open on a member of the first.
    FileBase::setRootPath((dir / "other/trellin.pak").c_str());
    BinaryFile other;
    ASSERT_TRUE(other.open("c.tga"));
    // This read gives nothing rather than bytes from the new archive.
    EXPECT_EQ(read(file, 2), "");
    EXPECT_EQ(file.getError(), FileBase::ERROR_SHORT_READ);
    EXPECT_NE(std::string(ZqLog.getLine()).find("a.tga"), std::string::npos) << ZqLog.getLine();
    EXPECT_FALSE(file.seek(0));
    EXPECT_EQ(read(other, 8), "CCCCCCCC");
    // Closing such a file still succeeds.
    EXPECT_TRUE(file.close());
}

// A read in pieces of a compressed member fails as before, but names the member in the log.
TEST_F(PakFileTest, PiecewiseReadOfACompressedMemberIsLogged) {
    trellin_test::expectLog(
        "File Error: a compressed member can only be read whole, not in pieces: lines.txt");
    usePak(makePak({{"lines.txt", bytesOf("one\ntwo\n" + pattern(200, 9))}}));
    TextFile text(64, 16);
    ASSERT_TRUE(text.open("lines.txt"));
    // getLine reads in pieces, so on a compressed member it gets nothing and returns an empty line
    // with ERROR_SHORT_READ.
    EXPECT_EQ(text.getLine(), "");
    EXPECT_EQ(text.getError(), FileBase::ERROR_SHORT_READ);
    const std::string line = ZqLog.getLine();
    EXPECT_NE(line.find("lines.txt"), std::string::npos) << line;
    EXPECT_NE(line.find("compressed"), std::string::npos) << line;
}

// Only ".pak" followed by "/" names an archive; any other path closes the open one and is
// read from the disk.
TEST_F(PakFileTest, OnlyAPakFollowedBySlashNamesAnArchive) {
    usePak(makePak({{"m.tga", bytesOf("ARCHIVE")}}));
    ASSERT_TRUE(FileUtils::exists("m.tga"));
    dir.write("x.pakfoo/m.tga", std::string("LOOSE"));
    // "x.pakfoo" contains ".pak" but no "/" after it, so it is a folder: the archive is closed and
    // the loose file is read.
    FileBase::setRootPath((dir / "x.pakfoo").c_str());
    BinaryFile file;
    ASSERT_TRUE(file.open("m.tga"));
    EXPECT_EQ(FileBase::pakFile_, nullptr);
    EXPECT_EQ(read(file, 10), "LOOSE");
}
