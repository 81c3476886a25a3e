#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/hash/HashString.h"
#include "game/manager/GameDataTables.h"
#include "tests/core/file/TempDirectory.h"
#include "tests/core/log/CapturedOutput.h"
#include "tests/game/app/GameProcess.h"
#include "tests/support/BuiltArchive.h"
#include "tools/pak/PakTool.h"

namespace trellin_test {
namespace {

const std::string BUILT_ARCHIVE = builtArchive();

trellin::Bytes fileBytes(const std::string& path) {
    trellin::Bytes bytes;
    std::string error;
    trellin::readFileBytes(path, bytes, error);
    return bytes;
}

// The built archive cut to its first size bytes.
trellin::Bytes cut(std::size_t size) {
    trellin::Bytes bytes = fileBytes(BUILT_ARCHIVE);
    bytes.resize(size < bytes.size() ? size : bytes.size());
    return bytes;
}

// The built archive unpacked, its members changed by edit (given the folder they are in),
// and packed again.
trellin::Bytes repacked(const std::function<void(const std::filesystem::path&)>& edit) {
    TempDirectory work;
    trellin::PakTool tool(stdout, stderr);
    const std::filesystem::path members = work / "members";
    if (tool.extract(BUILT_ARCHIVE, members.string()) != 0) {
        ADD_FAILURE() << "cannot unpack " << BUILT_ARCHIVE;
        return {};
    }
    edit(members);
    if (tool.create(work / "damaged.pak", members.string()) != 0) {
        ADD_FAILURE() << "cannot pack the damaged archive";
        return {};
    }
    return fileBytes(work / "damaged.pak");
}

void replace(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// An archive's little-endian word; a directory entry is {name hash, offset from the data
// start, packed size (0: stored), size}.
uint32_t wordAt(const trellin::Bytes& bytes, std::size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// How many bytes of the archive a directory entry's member takes.
uint32_t spanOf(const trellin::Bytes& bytes, std::size_t entry) {
    const uint32_t packed = wordAt(bytes, entry + 8);
    return packed != 0 ? packed : wordAt(bytes, entry + 12);
}

// The built archive with one byte of a member's packed bytes changed (the stream's checksum
// then fails).
trellin::Bytes withMemberDamaged(const std::string& member) {
    trellin::Bytes bytes = fileBytes(BUILT_ARCHIVE);
    const uint32_t dataStart = wordAt(bytes, 0);
    for (std::size_t entry = 8; entry + 16 <= dataStart; entry += 16) {
        if (wordAt(bytes, entry) == orvo::HashString(member.c_str()).getHash()) {
            bytes.at(dataStart + wordAt(bytes, entry + 4) + spanOf(bytes, entry) / 2) ^= 0x5A;
            return bytes;
        }
    }
    ADD_FAILURE() << member << " is not in the archive";
    return {};
}

// The line said first of a built archive in which `unreadable` members cannot be read.
std::string damageLine(std::size_t unreadable) {
    const std::size_t members = (wordAt(fileBytes(BUILT_ARCHIVE), 0) - 8) / 16;
    return "Game Error: the archive is damaged: " + std::to_string(unreadable) + " of its " +
           std::to_string(members) + " members cannot be read: " + GameDataTables::ARCHIVE_PATH;
}

// The built archive cut to half its size, and how many of its members then lie past its end.
trellin::Bytes cutToHalf(std::size_t& beyond) {
    const trellin::Bytes whole = fileBytes(BUILT_ARCHIVE);
    trellin::Bytes bytes = cut(whole.size() / 2);
    const uint32_t dataStart = wordAt(whole, 0);
    beyond = 0;
    for (std::size_t entry = 8; entry + 16 <= dataStart; entry += 16) {
        const uint64_t end = uint64_t(dataStart) + wordAt(whole, entry + 4) + spanOf(whole, entry);
        beyond += end > bytes.size() ? 1 : 0;
    }
    return bytes;
}

// A log line and how many times it must appear.
struct Said {
    std::string line;
    std::size_t times;
};

// A record from long ago: any write would change it.
const std::string OLD_RECORD = std::string("\x2C\x03\0\0\x05", 5) + std::string(15, '\0');

// Where what the game cannot do without (its first page, its shaders) cannot be loaded, it
// would show a black window for ever: it says why, ends with status 1 and leaves the record as
// it was. A damaged archive is said first, with how many of its members cannot be read.
TEST(DamagedArchiveTest, WithoutItsTitlePageOrShadersTheGameEndsAndLeavesTheRecord) {
    const std::string TITLE = GameDataTables::TITLE_PAGE.document;
    const std::string cannotShow =
        "Game Error: the game cannot show its title page and ends: " + TITLE;
    std::size_t beyond = 0;
    const trellin::Bytes half = cutToHalf(beyond);
    const struct {
        const char* what;
        trellin::Bytes archive;
        std::string first;  // the first line said
        std::vector<Said> said;
    } cases[] = {
        {"cut to half", half, damageLine(beyond), {}},
        {"its title page damaged", withMemberDamaged(TITLE), damageLine(1), {}},
        {"without the title page",
         repacked([&](const std::filesystem::path& m) { std::filesystem::remove(m / TITLE); }),
         "Rocket Error: Failed to load document " + TITLE + ", could not open file.",
         {{cannotShow, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.archive.empty());
        GameProcess game;
        GameProcess::Options options{"10 touch 0 512 238\n11 release 0 512 238\n40 close\n",
                                     c.archive, "en_GB.UTF-8", OLD_RECORD, ""};
        ASSERT_TRUE(game.run(options)) << game.output;
        const std::string log = orvo::withoutColours(game.output);
        EXPECT_EQ(game.status, 1) << log;
        EXPECT_EQ(log.substr(0, log.find('\n')), c.first) << log;
        for (const Said& said : c.said) {
            EXPECT_EQ(linesWith(log, said.line).size(), said.times) << said.line << "\n" << log;
        }
        EXPECT_EQ(game.record, OLD_RECORD);
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
    }
}

// On other damage the game neither crashes nor hangs: it says what is wrong, once, runs its
// frames with what it could load, and the platform's close ends it normally.
TEST(DamagedArchiveTest, TheGameSaysWhatIsWrongOnceAndEndsWhenClosed) {
    const std::string TITLE = GameDataTables::TITLE_PAGE.document;
    const std::string SOUND = std::string(GameDataTables::DATA_FOLDER) +
                              GameDataTables::SOUND_FOLDER + GameDataTables::SOUNDS[0] + ".wav";
    const std::string ENGLISH = GameDataTables::LANGUAGE_TABLES[0].table;
    const std::string SHADER = GameDataTables::SHADER_FOLDER;
    const GameDataTables::Program& program = GameDataTables::PROGRAMS[0];
    const std::string noStrings =
        "Game Error: no string table (every text shows its key): " + ENGLISH;
    const struct {
        const char* what;
        trellin::Bytes archive;
        std::vector<Said> said;
    } cases[] = {
        // The game can do without a sound: the damage is said, and so is the sound.
        {"a sound damaged",
         withMemberDamaged(SOUND),
         {{damageLine(1), 1}, {"Game Error: no sound from " + SOUND, 1}}},
        {"without the English string table",
         repacked([&](const std::filesystem::path& m) { std::filesystem::remove(m / ENGLISH); }),
         {{noStrings, 1}, {"Error", 1}}},
        {"a shader that does not compile",
         repacked([&](const std::filesystem::path& m) {
             replace(m / (SHADER + program.fragment), "void main() { not glsl }\n");
         }),
         {{"Shader Error: fragment shader does not compile: ", 1},
          {"Shader Error: no program from " + SHADER + program.vertex + ", " + SHADER +
               program.fragment,
           1}}},
        {"a page that does not parse",
         repacked([&](const std::filesystem::path& m) {
             replace(m / TITLE, "<rml><body><div id=\"start\" <<< </rml");
         }),
         {{"Rocket Error: Failed to parse RML of " + TITLE, 1}}},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        ASSERT_FALSE(damaged.archive.empty());
        GameProcess game;
        // A touch where the start button would be, a few frames, then the close.
        GameProcess::Options options{
            "10 touch 0 512 238\n11 release 0 512 238\n"
            "30 screenshot shots/after.png\n40 close\n",
            damaged.archive, "en_GB.UTF-8", "", ""};
        ASSERT_TRUE(game.run(options)) << game.output;
        const std::string log = orvo::withoutColours(game.output);
        EXPECT_EQ(game.status, 0) << log;
        for (const Said& said : damaged.said) {
            EXPECT_EQ(linesWith(log, said.line).size(), said.times) << said.line << "\n" << log;
        }
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
        EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
        game.keepScreenshots(std::string("damaged, ") + damaged.what);
    }
}

// Without an archive it can open, the game has nothing to show (started from another folder,
// say): the archive's line is all it says, it writes nothing in its folder, and it ends with
// status 1 at once, before its window opens. "<folder>" stands for its working folder.
TEST(DamagedArchiveTest, WithoutAnArchiveItCanOpenTheGameSaysSoAloneAndEndsAtOnce) {
    const struct {
        const char* what;
        trellin::Bytes archive;  // none when empty
        bool pipe;               // a named pipe in the archive's place
        const char* line;        // how the one line begins
    } cases[] = {
        {"missing",
         {},
         false,
         "File Error: the archive cannot be opened (was the game started from another folder?): "
         "app/native/trellin.pak, looked for in <folder>"},
        {"a named pipe", {}, true, "File Error: the archive cannot be opened"},
        {"cut to a few bytes", cut(12), false,
         "File Error: not an archive, or cut short before its directory ends: "
         "app/native/trellin.pak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameProcess game;
        GameProcess::Options options{"10 touch 0 512 238\n11 release 0 512 238\n40 close\n",
                                     c.archive, "en_GB.UTF-8", "", ""};
        options.noArchive = c.archive.empty();
        // A folder the game was never run in.
        options.arrange = [&c](const std::string& folder) {
            std::filesystem::remove_all(folder + "/data");
            if (c.pipe) {
                ASSERT_EQ(mkfifo((folder + "/" + GameDataTables::ARCHIVE_PATH).c_str(), 0644), 0);
            }
        };
        ASSERT_TRUE(game.run(options)) << game.output;
        EXPECT_EQ(game.status, 1) << game.output;

        std::string line = c.line;
        const std::size_t at = line.find("<folder>");
        if (at != std::string::npos) {
            line.replace(at, 8, std::filesystem::canonical(game.path(".")).string());
        }
        const std::string log = orvo::withoutColours(game.output);
        EXPECT_EQ(log.rfind(line, 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

        // What the test put there, the game's output and the call trace the test asked for; no
        // data folder, record or lock, and no window (the display was only looked for).
        std::set<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(game.path("."))) {
            entries.insert(entry.path().filename().string());
        }
        EXPECT_EQ(entries, (std::set<std::string>{"app", "output.txt", "session.txt", "shots",
                                                  "trace.txt"}));
        EXPECT_EQ(game.trace.find("screen_create_window"), std::string::npos) << game.trace;
    }
}

}  // namespace
}  // namespace trellin_test
