#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/file/TempDirectory.h"
#include "tools/datawriter/PakWriter.h"
#include "tools/pak/PakTool.h"

using trellin::Bytes;
using trellin::PakTool;
using trellin_test::bytesOf;
using trellin_test::TempDirectory;

namespace {

// Runs one command, giving back its exit code and what it printed.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

std::string drain(FILE* f) {
    std::rewind(f);
    std::string s;
    char buffer[512];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) {
        s.append(buffer, n);
    }
    std::fclose(f);
    return s;
}

Outcome run(std::initializer_list<const char*> args) {
    std::vector<const char*> argv = {"trellin-pak"};
    argv.insert(argv.end(), args.begin(), args.end());
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    const int code = PakTool(out, err).run(int(argv.size()), argv.data());
    return Outcome{code, drain(out), drain(err)};
}

std::string readText(const std::string& path) {
    Bytes bytes;
    std::string error;
    trellin::readFileBytes(path, bytes, error);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(PakTool, CreateListExtractRoundTrip) {
    TempDirectory dir;
    const std::string shader(4000, 'v');
    dir.write("in/shaders/GLSL/a.vert", shader);
    dir.write("in/textures/Tile.PNG", std::string("\x89PNG....", 8));
    dir.write("in/empty.txt", std::string());
    const std::string pak = dir / "out.pak";
    const std::string in = dir / "in";
    ASSERT_EQ(run({"create", pak.c_str(), in.c_str()}).code, 0);

    const Outcome listed = run({"list", pak.c_str()});
    ASSERT_EQ(listed.code, 0) << listed.err;
    const std::size_t vert = listed.out.find("shaders/GLSL/a.vert 4000 ");
    ASSERT_NE(vert, std::string::npos) << listed.out;
    EXPECT_NE(listed.out.substr(vert, 27), "shaders/GLSL/a.vert 4000 0\n") << "text is compressed";
    EXPECT_NE(listed.out.find("textures/Tile.PNG 8 0\n"), std::string::npos) << "images are stored";
    EXPECT_NE(listed.out.find("empty.txt 0 0\n"), std::string::npos);

    const std::string out = dir / "extracted";
    ASSERT_EQ(run({"extract", pak.c_str(), out.c_str()}).code, 0);
    EXPECT_EQ(readText(out + "/shaders/GLSL/a.vert"), shader);
    EXPECT_EQ(readText(out + "/textures/Tile.PNG"), std::string("\x89PNG....", 8));
    EXPECT_TRUE(std::filesystem::exists(out + "/empty.txt"));
}

TEST(PakTool, BadInputFailsWithAMessage) {
    TempDirectory dir;
    dir.write("junk.pak", std::string("not an archive at all"));
    const std::string junk = dir / "junk.pak";
    const std::string missing = dir / "missing";
    const std::string out = dir / "x.pak";
    const Outcome cases[] = {run({}),
                             run({"frobnicate"}),
                             run({"list"}),
                             run({"list", junk.c_str()}),
                             run({"extract", missing.c_str(), out.c_str()}),
                             run({"create", out.c_str(), missing.c_str()})};
    for (const Outcome& r : cases) {
        EXPECT_NE(r.code, 0);
        EXPECT_FALSE(r.err.empty());
    }
}

// A damaged directory entry may claim up to 4 GiB for a tiny member.
TEST(PakTool, ExtractRefusesAnImpossibleMemberSize) {
    TempDirectory dir;
    Bytes image;
    std::string error;
    ASSERT_TRUE(trellin::buildPak({{"big.txt", bytesOf("small text")}}, image, error));
    trellin::setU32(image, 8 + 12, 0xFFFFFFF0u);  // the only entry's unpacked size
    dir.write("damaged.pak", image);
    const std::string pak = dir / "damaged.pak";
    const std::string out = dir / "out";
    const Outcome r = run({"extract", pak.c_str(), out.c_str()});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("damaged archive"), std::string::npos);
}

namespace fs = std::filesystem;

// The member names an archive lists, in its order.
std::vector<std::string> memberNames(const std::string& pak) {
    std::vector<std::string> names;
    std::istringstream lines(run({"list", pak.c_str()}).out);
    for (std::string line; std::getline(lines, line);) {
        names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

// A link is packed under its own name, with the bytes it leads to, never by where it leads; a
// link that leads to no regular file is left out with a line.
TEST(PakTool, CreateNamesALinkByItsOwnName) {
    const struct {
        const char* what;
        const char* link;    // made under the packed folder
        const char* target;  // as the link holds it
        const char* packed;  // the link's member's bytes, or null when it is left out
    } cases[] = {
        {"a file outside", "link.txt", "../outside/victim.txt", "ORIGINAL"},
        {"a file inside", "sub/alias.txt", "../a.txt", "A"},
        {"a folder", "folder", "../outside", nullptr},
        {"nothing", "gone", "../nothing", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        dir.write("in/a.txt", std::string("A"));
        dir.write("outside/victim.txt", std::string("ORIGINAL"));
        const std::string in = dir / "in";
        const std::string link = in + "/" + c.link;
        fs::create_directories(fs::path(link).parent_path());
        fs::create_symlink(c.target, link);
        const std::string pak = dir / "out.pak";
        const Outcome created = run({"create", pak.c_str(), in.c_str()});
        EXPECT_EQ(created.code, 0) << created.err;
        const std::string out = dir / "extracted";
        EXPECT_EQ(run({"extract", pak.c_str(), out.c_str()}).code, 0);
        if (c.packed != nullptr) {
            EXPECT_EQ(memberNames(pak), (std::vector<std::string>{"a.txt", c.link}));
            EXPECT_EQ(created.err, "");
            EXPECT_EQ(readText(out + "/" + c.link), c.packed);
        } else {
            EXPECT_EQ(memberNames(pak), std::vector<std::string>{"a.txt"});
            EXPECT_EQ(created.err,
                      "trellin-pak: skipped, a link to no regular file: " + link + "\n");
        }
    }
}

// Whatever the target folder holds and whatever the members are named, nothing is written
// outside it: a link standing in the folder is not written through, a name that climbs out or
// starts at the root is refused, and the other members are still written.
TEST(PakTool, ExtractWritesNothingOutsideTheTarget) {
    TempDirectory dir;
    const std::string victim = dir / "outside/victim.txt";
    const std::string folder = dir / "outside/folder";
    enum Link { NONE, SYMLINK, HARD_LINK };
    const struct {
        const char* what;
        Link kind;           // what the target holds before the extract
        const char* link;    // where, under the target
        std::string target;  // to what
        std::string member;  // "ok.txt" goes with it
        bool extracted;      // whether the member is written (inside the target)
    } cases[] = {
        {"a link to a folder outside", SYMLINK, "sub", folder, "sub/x.txt", false},
        {"a link to a folder deeper in", SYMLINK, "a/b", folder, "a/b/x.txt", false},
        {"a link to a file outside", SYMLINK, "x.txt", victim, "x.txt", true},
        {"a hard link to a file outside", HARD_LINK, "x.txt", victim, "x.txt", true},
        {"a name climbing out", NONE, "", "", "../outside/victim.txt", false},
        {"a name climbing out from inside", NONE, "", "", "a/../../outside/victim.txt", false},
        {"a name from the root", NONE, "", "", victim, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = dir / "out";
        fs::remove_all(out);
        fs::remove_all(folder);
        fs::create_directories(out + "/a");
        fs::create_directories(folder);
        dir.write("outside/victim.txt", std::string("ORIGINAL"));
        if (c.kind == SYMLINK) {
            fs::create_symlink(c.target, out + "/" + c.link);
        } else if (c.kind == HARD_LINK) {
            fs::create_hard_link(c.target, out + "/" + c.link);
        }
        Bytes image;
        std::string error;
        ASSERT_TRUE(trellin::buildPak({{c.member, bytesOf("NEW")}, {"ok.txt", bytesOf("OK")}},
                                      image, error));
        dir.write("case.pak", image);
        const std::string pak = dir / "case.pak";
        const Outcome r = run({"extract", pak.c_str(), out.c_str()});
        EXPECT_EQ(readText(victim), "ORIGINAL");
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_EQ(readText(out + "/ok.txt"), "OK");
        if (c.extracted) {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(readText(out + "/" + c.member), "NEW");
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + "/" + c.member)));
        } else {
            EXPECT_NE(r.code, 0);
            EXPECT_NE(r.err.find(c.member), std::string::npos) << r.err;
        }
    }
}
