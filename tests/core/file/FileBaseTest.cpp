/*
 * Tests the file layer through its public calls: BinaryFile, TextFile, FileUtils and the
 * process-wide FileBase root path. The root path decides where a relative path is read from: a
 * folder on disk, or a member of a ".pak" archive that is opened on first use and held in
 * FileBase::pakFile_. Most tests make a TempDirectory, set the root to it, then check contents,
 * error codes and states. The root and the open archive outlive each test, so every test sets the
 * root before its first open, and several set it back to empty when they finish. Expected log
 * lines are registered with expectLog before the call that writes them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/file/BinaryFile.h"
#include "core/file/FileUtils.h"
#include "core/file/PakFile.h"
#include "core/file/TextFile.h"
#include "tests/core/file/ManagerUse.h"
#include "tests/core/file/PipeWait.h"
#include "tests/core/file/TempDirectory.h"
#include "tests/platform/playbook/WorkingDirectory.h"
#include "tests/support/LogCheck.h"
#include "tests/support/OddFiles.h"
#include "tools/datawriter/PakWriter.h"

using namespace orvo;
using trellin_test::bytesOf;
using trellin_test::PipeWait;
using trellin_test::TempDirectory;

namespace {

// Returns the file's whole content, or a marker string: "<open failed>" when open refuses the
// path, and "<short>" when read delivers fewer bytes than size() reported.
std::string readAll(const char* path, bool loadToMemory) {
    BinaryFile file;
    // With loadToMemory true the whole file is copied in at open (STATE_MEMORY, as OpenErrors
    // shows); with false the bytes are read from the file or member as asked.
    if (!file.open(path, loadToMemory, 0)) {
        return "<open failed>";
    }
    std::string bytes(file.size(), '\0');
    // An empty file skips the read and returns "", so no zero-count read is made.
    if (!bytes.empty() && file.read(&bytes[0], 1, file.size()) != bytes.size()) {
        return "<short>";
    }
    return bytes;
}

// Members and loose files with the same paths and bytes.
void makeDataSet(const TempDirectory& dir) {
    // Each member is written twice, as a loose file under TrellinData and as a member of
    // trellin.pak. A test can then switch the root between the folder and the archive and compare
    // the two reads. The table holds 5003 bytes (5000 'q' plus "end").
    std::vector<trellin::PakMember> members = {
        {"shaders/GLSL/default.vert", bytesOf("void main() { gl_Position = vec4(0.0); }\n")},
        {"Data/Android/table.tga", bytesOf(std::string(5000, 'q') + "end")},
        {"scripts/Rml/page.rml", bytesOf("<rml><body>S_START</body></rml>")},
    };
    for (const trellin::PakMember& m : members) {
        dir.write("TrellinData/" + m.path, m.bytes);
    }
    trellin::Bytes image;
    std::string error;
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test keeps running,
    // but the failure is still recorded.
    ASSERT_TRUE(trellin::buildPak(members, image, error)) << error;
    dir.write("trellin.pak", image);
}

}  // namespace

TEST(FileBase, LooseFilesAndArchiveMembersReadTheSame) {
    TempDirectory dir;
    makeDataSet(dir);
    // Backslashes and "./" steps must name the same member in the folder and in the archive.
    const char* paths[] = {"shaders/GLSL/default.vert", "Data\\Android\\table.tga",
                           "scripts/./Rml/page.rml"};
    for (bool loadToMemory : {false, true}) {
        for (const char* path : paths) {
            // With a folder root no archive is opened, and the check on the next line depends on
            // that.
            FileBase::setRootPath((dir / "TrellinData").c_str());
            const std::string loose = readAll(path, loadToMemory);
            EXPECT_EQ(FileBase::pakFile_, nullptr);
            // A root ending in trellin.pak sends the next open to the archive.
            FileBase::setRootPath((dir / "trellin.pak").c_str());
            const std::string member = readAll(path, loadToMemory);
            EXPECT_NE(FileBase::pakFile_, nullptr) << "the archive opens on first use";
            EXPECT_EQ(loose, member) << path;
            // The size check keeps an empty result or "<short>" on both sides from passing as a
            // match.
            EXPECT_GT(member.size(), 10u) << path;
        }
    }
    // A path outside any archive closes the open one.
    FileBase::setRootPath((dir / "TrellinData").c_str());
    EXPECT_TRUE(FileUtils::exists("shaders/GLSL/default.vert"));
    EXPECT_EQ(FileBase::pakFile_, nullptr);
    FileBase::setRootPath((dir / "trellin.pak").c_str());
    EXPECT_TRUE(FileUtils::exists("scripts/Rml/page.rml"));
    // Inside the archive, exists matches the full member path: a missing name in a directory that
    // does exist is false.
    EXPECT_FALSE(FileUtils::exists("scripts/Rml/missing.rml"));
    EXPECT_NE(FileBase::pakFile_, nullptr);
}

// exists answers for a path exactly as open reads it, in both builds.
TEST(FileBase, ExistsSeesWhatOpenReads) {
    TempDirectory dir;
    makeDataSet(dir);
    // The same three spellings are tried against the folder root and the archive root, and for
    // each one exists must agree with open.
    for (const char* root : {"TrellinData", "trellin.pak"}) {
        FileBase::setRootPath((dir / root).c_str());
        for (const char* path :
             {"scripts/./Rml/page.rml", "scripts\\Rml\\page.rml", "shaders/GLSL/./default.vert"}) {
            BinaryFile file;
            EXPECT_TRUE(file.open(path)) << root << " " << path;
            EXPECT_TRUE(FileUtils::exists(path)) << root << " " << path;
        }
        // The normalised spelling of a missing name must not turn up a file.
        EXPECT_FALSE(FileUtils::exists("scripts/./Rml/missing.rml")) << root;
    }
}

// Only regular files open: a directory or a device is refused as missing.
TEST(FileBase, OnlyRegularFilesOpen) {
    TempDirectory dir;
    dir.write("sub/file.txt", std::string("x"));
    FileBase::setRootPath(dir.path().c_str());
    BinaryFile file;
    // "sub" exists but is a directory. The open reports ERROR_NOT_FOUND and the object stays
    // closed.
    EXPECT_FALSE(file.open("sub"));
    EXPECT_EQ(file.getError(), FileBase::ERROR_NOT_FOUND);
    EXPECT_EQ(file.getState(), FileBase::STATE_CLOSED);
    EXPECT_FALSE(FileUtils::exists("sub"));
    // Under /dev, "zero" is the zero device, which never reaches an end; open and exists must both
    // refuse it.
    FileBase::setRootPath("/dev");
    EXPECT_FALSE(file.open("zero"));
    EXPECT_FALSE(FileUtils::exists("zero"));
    FileBase::setRootPath(dir.path().c_str());
    // The same object opens a regular file afterwards, so the refused opens left it closed and
    // reusable.
    EXPECT_TRUE(file.open("sub/file.txt"));
}

// A named pipe in the data folder is no file: nothing waits for its other end.
TEST(FileBase, APipeIsRefusedWithoutWaiting) {
    TempDirectory dir;
    const std::string pipe = dir / "pipe";
    ASSERT_TRUE(PipeWait::make(pipe));
    FileBase::setRootPath(dir.path().c_str());
    const struct {
        const char* name;
        std::function<bool()> call;
    } calls[] = {
        {"read", [] { return BinaryFile().open("pipe"); }},
        {"exists", [] { return FileUtils::exists("pipe"); }},
        {"write", [] { return BinaryFile().openForWriting("pipe"); }},
        {"append", [] { return BinaryFile().openForAppending("pipe"); }},
    };
    for (const auto& c : calls) {
        // Starts as true so that a call which hangs, and never assigns, also fails the check after
        // it.
        bool opened = true;
        // Opening a FIFO normally blocks until its other end is opened. Each of the four calls
        // must come back within PipeWait's limit and then report failure.
        EXPECT_TRUE(PipeWait::returnsWithin(pipe, [&] { opened = c.call(); })) << c.name;
        EXPECT_FALSE(opened) << c.name;
    }

    // An archive that is a pipe does not open.
    const std::string archive = dir / "trellin.pak";
    // Registered before the pipe is made, because the line is written by the first open under this
    // root, not by setRootPath.
    trellin_test::expectLog("File Error: the archive cannot be opened (not a regular file): " +
                            archive);
    ASSERT_TRUE(PipeWait::make(archive));
    FileBase::setRootPath(archive.c_str());
    bool opened = true;
    EXPECT_TRUE(PipeWait::returnsWithin(archive, [&] { opened = BinaryFile().open("a.txt"); }));
    EXPECT_FALSE(opened);
    // A refused archive leaves no archive object behind.
    EXPECT_EQ(FileBase::pakFile_, nullptr);
}

// Started from the right folder, the game is told why its archive does not open; only a
// missing one may mean another folder. Each row stands at a path of its own, since a reason is
// said once for each archive.
TEST(FileBase, TheArchiveLineSaysWhyItDoesNotOpen) {
    // Relative archive paths here resolve against the working directory, and the message for a
    // missing archive names that folder.
    WorkingDirectory here;
    ASSERT_FALSE(here.path().empty());
    // Each row makes one unusual file at a given path and gives the errno it causes and the reason
    // text the log should quote.
    const std::vector<trellin_test::OddFile> rows = trellin_test::oddFiles();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const trellin_test::OddFile& row = rows[i];
        SCOPED_TRACE(row.what);
        const std::string archive = "odd" + std::to_string(i) + ".pak";
        ASSERT_TRUE(row.make(archive));
        // A missing archive (ENOENT) gives the folder hint, for example "...(was the game started
        // from another folder?): odd0.pak, looked for in " followed by the working directory. Any
        // other error gives the row's reason, then "): " and the archive name.
        const std::string why = row.error == ENOENT
                                    ? "was the game started from another folder?): " + archive +
                                          ", looked for in " + here.path()
                                    : row.reason + ("): " + archive);
        trellin_test::expectLog("File Error: the archive cannot be opened (" + why);
        FileBase::setRootPath(archive.c_str());
        EXPECT_FALSE(BinaryFile().open("a.txt"));
        EXPECT_FALSE(BinaryFile().open("a.txt"));  // said once
        EXPECT_EQ(FileBase::pakFile_, nullptr);
    }
    // With a path from the root, a missing archive says so as any other failure does.
    const std::string absolute = here.path() + "/absent.pak";
    trellin_test::expectLog(
        "File Error: the archive cannot be opened (No such file or directory): " + absolute);
    FileBase::setRootPath(absolute.c_str());
    EXPECT_FALSE(BinaryFile().open("a.txt"));
    // An empty root keeps the relative names used here from leaking into later tests.
    FileBase::setRootPath(ZqString());
}

// An archive that opened ends the silence: when it fails again later, that is said again.
TEST(FileBase, TheArchiveLineComesAgainAfterTheArchiveOpened) {
    WorkingDirectory here;
    ASSERT_FALSE(here.path().empty());
    // The count of 2 covers the failure before the archive exists and the failure after it was
    // removed. The second open in each pair adds no line.
    trellin_test::expectLog(
        "File Error: the archive cannot be opened (was the game started from "
        "another folder?): trellin.pak, looked for in " +
            here.path(),
        2);
    FileBase::setRootPath("trellin.pak");
    EXPECT_FALSE(BinaryFile().open("a.txt"));
    EXPECT_FALSE(BinaryFile().open("a.txt"));

    trellin::Bytes image;
    std::string error;
    ASSERT_TRUE(trellin::buildPak({{"a.txt", bytesOf("a")}}, image, error)) << error;
    // Written into the working directory, the same place the relative root names.
    ASSERT_TRUE(trellin::writeFileBytes("trellin.pak", image, error)) << error;
    // This successful open ends the silence, so the failure at 342 is logged again.
    EXPECT_TRUE(BinaryFile().open("a.txt"));
    // The archive is closed before its file is removed. Otherwise the next open would keep reading
    // the still-open archive instead of failing.
    EXPECT_TRUE(FileBase::closePakFile());
    ASSERT_EQ(std::remove("trellin.pak"), 0);
    EXPECT_FALSE(BinaryFile().open("a.txt"));
    EXPECT_FALSE(BinaryFile().open("a.txt"));
    FileBase::setRootPath(ZqString());
}

// No access climbs out of the root: a ".." step names nothing, whatever the access, and an
// absolute path lies under the root like any other.
TEST(FileBase, PathsNeverLeaveTheRoot) {
    TempDirectory dir;
    // write returns the full path of the file it made; the test reads that path again at 366 and
    // 368.
    const std::string outside = dir.write("outside.txt", std::string("outside"));
    dir.write("TrellinData/scripts/inside.txt", std::string("inside"));
    FileBase::setRootPath((dir / "TrellinData").c_str());
    // The list covers both separators, a step up after a real directory, "./" before "..", a bare
    // "..", and "scripts/..", which would name the root itself.
    for (const ZqString path : {"../outside.txt", "..\\outside.txt", "scripts/../../outside.txt",
                                "./../outside.txt", "..", "scripts/.."}) {
        SCOPED_TRACE(path);
        BinaryFile file;
        EXPECT_FALSE(file.open(path.c_str()));
        EXPECT_EQ(file.getError(), FileBase::ERROR_NOT_FOUND);
        EXPECT_FALSE(FileUtils::exists(path));
        EXPECT_FALSE(BinaryFile().openForWriting(path.c_str()));
        EXPECT_FALSE(BinaryFile().openForAppending(path.c_str()));
        EXPECT_FALSE(FileUtils::deleteFile(path));
        EXPECT_FALSE(FileUtils::createDirectory(path + "/made"));
    }
    // The absolute path is joined under the root (TrellinData followed by the full path), where no
    // such file exists.
    EXPECT_EQ(readAll(outside.c_str(), false), "<open failed>");  // under the root: not there
    FileBase::setRootPath(ZqString());
    // With an empty root, an absolute path is read as given.
    EXPECT_EQ(readAll(outside.c_str(), false), "outside");
    EXPECT_FALSE(std::filesystem::exists(dir / "made"));

    // Dots that make no step up are part of a name.
    dir.write("TrellinData/..x/a..b.txt", std::string("dots"));
    FileBase::setRootPath((dir / "TrellinData").c_str());
    // "..x" and "a..b" contain dots but no ".." step, so they stay part of the names.
    EXPECT_EQ(readAll("..x/a..b.txt", false), "dots");
    EXPECT_EQ(readAll("scripts/./inside.txt", false), "inside");
}

TEST(FileBase, OpenErrors) {
    TempDirectory dir;
    makeDataSet(dir);
    FileBase::setRootPath((dir / "trellin.pak").c_str());
    BinaryFile file;
    EXPECT_FALSE(file.open("shaders/GLSL/missing.frag"));
    EXPECT_EQ(file.getError(), FileBase::ERROR_NOT_FOUND);
    EXPECT_EQ(file.getState(), FileBase::STATE_CLOSED);
    // A failed open keeps no name.
    EXPECT_TRUE(file.getName().empty());
    // An empty path counts as not found rather than naming the root.
    EXPECT_FALSE(file.open(""));
    EXPECT_EQ(file.getError(), FileBase::ERROR_NOT_FOUND);

    ASSERT_TRUE(file.open("shaders/GLSL/default.vert"));
    EXPECT_EQ(file.getName(), "shaders/GLSL/default.vert");
    // An open on an object that is already open fails, and the first file stays open: the close at
    // 396 succeeds.
    EXPECT_FALSE(file.open("scripts/Rml/page.rml"));
    EXPECT_EQ(file.getError(), FileBase::ERROR_ALREADY_OPEN);
    // Asked of a file that is not in memory, getRamFileAddress gives null and leaves the last
    // error as it was.
    EXPECT_EQ(file.getRamFileAddress(), nullptr);
    EXPECT_EQ(file.getError(), FileBase::ERROR_ALREADY_OPEN);
    ASSERT_TRUE(file.close());
    EXPECT_FALSE(file.close());
    EXPECT_EQ(file.getError(), FileBase::ERROR_NOT_OPEN);

    ASSERT_TRUE(file.open("scripts/Rml/page.rml", true, 0));
    EXPECT_EQ(file.getState(), FileBase::STATE_MEMORY);
    EXPECT_EQ(std::memcmp(file.getRamFileAddress(), "<rml>", 5), 0);
    // A memory file refuses a second open with its own error, distinct from ERROR_ALREADY_OPEN.
    EXPECT_FALSE(file.open("scripts/Rml/page.rml"));
    EXPECT_EQ(file.getError(), FileBase::ERROR_MEMORY_FILE_OPEN);
}

// Files destroyed in any state give back what they took, the whole-file copy of a memory
// file included; so does an archive that was opened, read nested and closed.
TEST(FileBase, NothingLeaksThroughFiles) {
    TempDirectory dir;
    makeDataSet(dir);
    FileBase::setRootPath((dir / "trellin.pak").c_str());
    // The snapshot is taken before any file in the block exists. It is compared only after all of
    // them are destroyed and the archive is closed, so every allocation they made must have been
    // returned by then.
    const trellin_test::ManagerUse use;
    {
        BinaryFile memory;
        ASSERT_TRUE(memory.open("scripts/Rml/page.rml", true, 0));
        BinaryFile raw;
        ASSERT_TRUE(raw.open("Data/Android/table.tga"));
        TextFile text(16, 16);
        ASSERT_TRUE(text.open("shaders/GLSL/default.vert", true, 0));
        // A line is read so that the text file is destroyed after it has read from the memory
        // copy.
        text.getLine();
        BinaryFile missing;
        EXPECT_FALSE(missing.open("nothing/here"));
    }
    EXPECT_TRUE(FileBase::closePakFile());
    EXPECT_TRUE(use.unchanged());
}

TEST(FileBase, LoadIntoMemoryOfAnEmptyFileFails) {
    TempDirectory dir;
    dir.write("empty.bin", std::string());
    FileBase::setRootPath(dir.path().c_str());
    BinaryFile file;
    // A zero-byte file cannot be loaded into memory; this is the same error as a memory open over
    // 0 bytes at 454.
    EXPECT_FALSE(file.open("empty.bin", true, 0));
    EXPECT_EQ(file.getError(), FileBase::ERROR_NOTHING_TO_READ);
}

TEST(BinaryFile, ReadCountsAndEnd) {
    const char bytes[] = "0123456789ABCDEF";
    BinaryFile file;
    // A memory file over the caller's array. 16 leaves out the string's terminating null.
    ASSERT_TRUE(file.open(static_cast<const void*>(bytes), 16));
    char buffer[16];
    // The arguments are buffer, element size and count. A count of 0 reads nothing and reports
    // ERROR_SHORT_READ, while an element size of 0 reports ERROR_ZERO_READ.
    EXPECT_EQ(file.read(buffer, 4, 0), 0u);
    EXPECT_EQ(file.getError(), FileBase::ERROR_SHORT_READ);
    EXPECT_EQ(file.read(buffer, 0, 0), 0u);
    EXPECT_EQ(file.getError(), FileBase::ERROR_ZERO_READ);
    ASSERT_TRUE(file.seek(10));
    // From position 10, 6 of the 16 bytes remain, so a request for 10 returns 6 and sets the end.
    EXPECT_EQ(file.read(buffer, 1, 10), 6u);
    EXPECT_TRUE(file.isEnd());
    EXPECT_EQ(std::memcmp(buffer, "ABCDEF", 6), 0);
    EXPECT_EQ(file.read(buffer, 1, 10), 0u);

    BinaryFile empty;
    EXPECT_FALSE(empty.open(static_cast<const void*>(bytes), 0));
    EXPECT_EQ(empty.getError(), FileBase::ERROR_NOTHING_TO_READ);
}

TEST(BinaryFile, SeekPastTheEnd) {
    TempDirectory dir;
    dir.write("ten.bin", std::string("0123456789"));
    FileBase::setRootPath(dir.path().c_str());
    BinaryFile raw;
    ASSERT_TRUE(raw.open("ten.bin"));
    // A file on disk accepts the seek but clamps the position to its size of 10. A memory file
    // (475) keeps 15, and reading there returns 0.
    EXPECT_TRUE(raw.seek(15));
    EXPECT_EQ(raw.getPosition(), 10u);
    EXPECT_TRUE(raw.isEnd());
    // seekBy returns the new position: 10 - 4 = 6. The byte read there is '6', which moves the
    // position to 7, and seekBy(-100) then stops at 0.
    EXPECT_EQ(raw.seekBy(-4), 6u);
    char c = 0;
    EXPECT_EQ(raw.read(&c, 1, 1), 1u);
    EXPECT_EQ(c, '6');
    EXPECT_EQ(raw.seekBy(-100), 0u);

    BinaryFile memory;
    ASSERT_TRUE(memory.open(static_cast<const void*>("0123456789"), 10));
    EXPECT_TRUE(memory.seek(15));
    EXPECT_EQ(memory.getPosition(), 15u);
    EXPECT_EQ(memory.read(&c, 1, 1), 0u);
}

// A raw read that delivers fewer bytes than asked is reported as such, position included.
TEST(BinaryFile, ShortRawReadIsReportedShort) {
    class HalfReads : public BinaryFile {
    protected:
        uint32_t rawRead(void* buffer, uint32_t n) override {
            // Halves every raw request above 1 byte: 8 becomes 4 and 2 becomes 1, so the two reads
            // below return 4 and then 1.
            return BinaryFile::rawRead(buffer, n > 1 ? n / 2 : n);
        }
    };
    TempDirectory dir;
    dir.write("ten.bin", std::string("0123456789"));
    FileBase::setRootPath(dir.path().c_str());
    HalfReads file;
    ASSERT_TRUE(file.open("ten.bin"));
    char buffer[10];
    EXPECT_EQ(file.read(buffer, 1, 8), 4u);
    EXPECT_EQ(file.getError(), FileBase::ERROR_SHORT_READ);
    EXPECT_EQ(file.getPosition(), 4u);
    EXPECT_EQ(file.read(buffer, 1, 2), 1u);
    EXPECT_EQ(buffer[0], '4');

    // A load into memory that fails leaves the file closed and ready for another open.
    HalfReads whole;
    // A load into memory of the 10-byte file gets only 5 bytes, so the open fails as a short read
    // rather than keeping a partial copy.
    EXPECT_FALSE(whole.open("ten.bin", true, 0));
    EXPECT_EQ(whole.getError(), FileBase::ERROR_SHORT_READ);
    EXPECT_EQ(whole.getState(), FileBase::STATE_CLOSED);
    EXPECT_TRUE(whole.getName().empty());
    EXPECT_TRUE(whole.open("ten.bin"));
}

TEST(BinaryFile, WritingAndAppending) {
    TempDirectory dir;
    FileBase::setRootPath(dir.path().c_str());
    {
        BinaryFile out;
        ASSERT_TRUE(out.openForWriting("out.bin"));
        char buffer[4];
        // A file opened for writing refuses reads with ERROR_READ_ON_WRITE.
        EXPECT_EQ(out.read(buffer, 1, 4), 0u);
        EXPECT_EQ(out.getError(), FileBase::ERROR_READ_ON_WRITE);
        EXPECT_TRUE(out.write("abc", 3));
        EXPECT_EQ(out.size(), 3u);
        // Seeking past the written end fails, and seekBy returns the unchanged position 3.
        EXPECT_EQ(out.seekBy(1), 3u);
        EXPECT_EQ(out.getError(), FileBase::ERROR_SEEK_FAILED);
    }
    BinaryFile append;
    ASSERT_TRUE(append.openForAppending("out.bin"));
    EXPECT_EQ(append.size(), 3u);
    // Appending starts at the current end: both size and position are 3.
    EXPECT_EQ(append.getPosition(), 3u);
    EXPECT_TRUE(append.write("de", 2));
    EXPECT_TRUE(append.close());
    EXPECT_EQ(readAll("out.bin", false), "abcde");

    BinaryFile in;
    ASSERT_TRUE(in.open("out.bin"));
    EXPECT_FALSE(in.write("x", 1));
    EXPECT_EQ(in.getError(), FileBase::ERROR_WRITE_ON_READ);
}

TEST(TextFile, WriteStringAddsOneLineEnd) {
    TempDirectory dir;
    FileBase::setRootPath(dir.path().c_str());
    {
        TextFile out(64, 64);
        ASSERT_TRUE(out.openForWriting("log.txt"));
        EXPECT_TRUE(out.writeString("x", FileBase::FLAG_LINE_END));
        // FLAG_LINE_END adds one "\n" after "x", giving position 2. FLAG_TEXT_ONLY adds nothing
        // after "yz", giving 4.
        EXPECT_EQ(out.getPosition(), 2u);
        EXPECT_TRUE(out.writeString("yz", FileBase::FLAG_TEXT_ONLY));
        EXPECT_EQ(out.getPosition(), 4u);
    }
    EXPECT_EQ(readAll("log.txt", false), "x\nyz");
    TextFile in(64, 64);
    ASSERT_TRUE(in.open("log.txt"));
    // The default flags of writeString do not get past the read-only check.
    EXPECT_FALSE(in.writeString("x"));
    EXPECT_EQ(in.getError(), FileBase::ERROR_WRITE_ON_READ);
}

// The same bytes read as a memory file and as a raw file with a tiny read buffer.
TEST(TextFile, LineEnds) {
    struct Case {
        std::string data;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"one\r\n", {"one", ""}},
        {"\n\nx", {"", "", "x"}},
        {"0123456789abc\nz", {"01234567", "z"}},  // cut at the line buffer's 8 bytes
    };
    TempDirectory dir;
    FileBase::setRootPath(dir.path().c_str());
    for (const Case& c : cases) {
        dir.write("lines.txt", c.data);
        for (bool raw : {false, true}) {
            // Line buffer of 8 bytes and read buffer of 3, so a raw read refills many times per
            // line.
            TextFile text(8, 3);
            ASSERT_TRUE(
                raw ? text.open("lines.txt")
                    : text.open(static_cast<const void*>(c.data.data()), uint32_t(c.data.size())));
            std::vector<std::string> lines;
            // The guard bounds the loop if the end is never reported. ERROR_SHORT_READ marks the
            // end, and the line returned with it is not kept.
            for (int guard = 0; guard < 20; ++guard) {
                const ZqString line = text.getLine();
                if (text.getError() == FileBase::ERROR_SHORT_READ) {
                    break;
                }
                lines.emplace_back(line.c_str());
            }
            EXPECT_EQ(lines, c.lines) << (raw ? "raw " : "memory ") << c.data;
            // After the end, further calls keep returning an empty line with isEnd set.
            EXPECT_TRUE(text.getLine().empty());
            EXPECT_TRUE(text.isEnd());
        }
    }
}

// Line buffers that cannot be allocated end the reading with an error, as the end of the
// data does, so that a loop up to the end stops.
TEST(TextFile, UnallocatableBuffersEndTheReading) {
    const char bytes[] = "a\nb\n";
    // Line sizes at the top of the 32-bit range. The first getLine must report the end, so a loop
    // on isEnd or on the error stops at once.
    for (uint32_t lineSize : {0xFFFFFFFFu, 0xFFFFFFF0u}) {
        TextFile text(lineSize, 16);
        ASSERT_TRUE(text.open(static_cast<const void*>(bytes), 4));
        EXPECT_TRUE(text.getLine().empty());
        EXPECT_EQ(text.getError(), FileBase::ERROR_SHORT_READ) << lineSize;
        EXPECT_TRUE(text.isEnd()) << lineSize;
    }
}

TEST(FileUtils, EndianSwaps) {
    uint16_t a[2] = {0x1122, 0x3344};
    FileUtils::endianSwap16(a, 2);
    EXPECT_EQ(a[0], 0x2211);
    EXPECT_EQ(a[1], 0x4433);
    uint32_t b = 0x11223344;
    FileUtils::endianSwap(&b, 4, 1);
    EXPECT_EQ(b, 0x44332211u);
    uint64_t c = 0x0102030405060708ull;
    FileUtils::endianSwap64(&c, 1);
    EXPECT_EQ(c, 0x0807060504030201ull);
    unsigned char d[3] = {1, 2, 3};
    FileUtils::endianSwap(d, 3, 1);
    // A 3-byte element is left as it was: its first byte is still 1.
    EXPECT_EQ(d[0], 1);
}

// A directory made by createDirectory can hold the files written next.
TEST(FileUtils, CreatedDirectoryIsUsable) {
    TempDirectory dir;
    FileBase::setRootPath(dir.path().c_str());
    ASSERT_TRUE(FileUtils::createDirectory("data"));
    BinaryFile out;
    ASSERT_TRUE(out.openForWriting("data/save_data"));
    EXPECT_TRUE(out.write("1234", 4));
    EXPECT_TRUE(out.close());
    EXPECT_TRUE(FileUtils::exists("data/save_data"));
    // A backslash path deletes the same file that was written with slashes.
    EXPECT_TRUE(FileUtils::deleteFile("data\\save_data"));
    EXPECT_FALSE(FileUtils::exists("data/save_data"));
}

TEST(FileBase, RootPathsGetOneTrailingSlash) {
    FileBase::setRootPath("app\\native\\trellin.pak");
    // Backslashes become slashes and one "/" is added; the next case shows an existing "/" is not
    // doubled, and an empty root stays empty.
    EXPECT_EQ(FileBase::getRootPath(), "app/native/trellin.pak/");
    FileBase::setRootPath("app/native/TrellinData/");
    EXPECT_EQ(FileBase::getRootPath(), "app/native/TrellinData/");
    FileBase::setRootPath("");
    EXPECT_TRUE(FileBase::getRootPath().empty());
}
