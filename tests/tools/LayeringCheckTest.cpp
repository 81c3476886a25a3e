#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/core/file/TempDirectory.h"

using trellin_test::TempDirectory;

namespace {

const std::string CHECK = TRELLIN_SOURCE_FOLDER "/tools/check-layering";

struct Outcome {
    int status;
    std::string output;
};

Outcome checkTree(const std::string& tree) {
    Outcome outcome{-1, ""};
    FILE* run = popen(("'" + CHECK + "' '" + tree + "' 2>&1").c_str(), "r");
    if (run == nullptr) {
        return outcome;
    }
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;) {
        outcome.output.append(buffer, n);
    }
    const int raw = pclose(run);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

// One file with one include in a tree of the project's folders: the check passes it or names
// the file and the arrow.
TEST(LayeringCheckTest, OnlyTheAllowedArrowsPass) {
    const struct {
        const char* file;
        const char* include;
        const char* arrow;  // nullptr: allowed
    } cases[] = {
        {"game/app/main.cpp", "\"game/manager/GameManager.h\"", nullptr},
        {"input/PeripheralSystem.cpp", "\"lib/tablet/bps.h\"", nullptr},
        {"game/pages/TitleScreen.cpp", "<Rocket/Core/Element.h>", nullptr},
        // The one exception below the platform layer, and only there.
        {"core/file/BinaryFile.h", "\"platform/playbook/FileBasePlaybook.h\"", nullptr},
        {"core/memory/Heap.cpp", "\"platform/playbook/FileBasePlaybook.h\"",
         "core -> platform/playbook"},
        // The game reaches the tablet layer through the platform layer only.
        {"game/app/main.cpp", "\"lib/tablet/CloseRequest.h\"", "game/app -> lib/tablet"},
        {"game/track/TileManager.cpp", "\"game/app/AppConfig.h\"", "game -> game/app"},
        {"ui/script/ScriptSystem.cpp", "\"graphics/GraphicsSystem.h\"", "ui/script -> graphics"},
        {"graphics/GraphicsSystem.cpp", "<Rocket/Core/Element.h>", "graphics -> lib/rocket"},
        {"game/track/TileManager.cpp", "<lib/tablet/feed.h>", "game -> lib/tablet"},
        {"lib/tablet/bps.cpp", "\"core/log/Logger.h\"", "lib/tablet -> core"},
        {"audio/Mixer.cpp", "\"tests/core/Fake.h\"", "audio -> tests"},
        {"platform/other/Thing.cpp", "\"core/log/Logger.h\"", "(no row) -> core"},
        {"core/log/Logger.cpp", "\"../../lib/tablet/bps.h\"", "includes go by their path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " includes " + c.include);
        TempDirectory tree;
        tree.write("tests/core/Fake.h", "");
        tree.write(c.file, std::string("#include <cstdio>\n  #  include ") + c.include + "\n");
        const Outcome outcome = checkTree(tree.path());
        if (c.arrow == nullptr) {
            EXPECT_EQ(outcome.status, 0) << outcome.output;
            EXPECT_EQ(outcome.output, "");
        } else {
            EXPECT_EQ(outcome.status, 1) << outcome.output;
            EXPECT_EQ(outcome.output.find(std::string(c.file) + ":2: "), 0u) << outcome.output;
            EXPECT_NE(outcome.output.find(c.arrow), std::string::npos) << outcome.output;
        }
    }
}

// The layers as the architecture draws them: a file in a row's folder (or below it, where no
// deeper row is) may include the folders after it, besides its own unit.
const std::map<std::string, std::set<std::string>> ARROWS = {
    {"lib/mspace", {}},
    {"lib/rocket", {}},
    {"lib/tablet", {}},
    {"core", {"lib/mspace"}},
    {"core/file", {"lib/mspace", "platform/playbook"}},
    {"platform/playbook", {"core", "lib/tablet"}},
    {"graphics", {"core", "platform/playbook"}},
    {"input", {"core", "platform/playbook", "lib/tablet"}},
    {"audio", {"core", "platform/playbook"}},
    {"ui/tcl", {"core"}},
    {"ui", {"core", "platform/playbook", "graphics", "lib/rocket", "ui/tcl"}},
    {"ui/script", {"core", "platform/playbook"}},
    {"game",
     {"core", "platform/playbook", "graphics", "input", "audio", "ui", "ui/script", "lib/rocket"}},
    {"game/app",
     {"core", "platform/playbook", "graphics", "input", "audio", "ui", "ui/script", "lib/rocket",
      "game"}},
};

// Every folder an include can land in; tests/ and tools/ are for no layer.
const char* const UNITS[] = {
    "lib/mspace", "lib/rocket", "lib/tablet", "core",   "platform/playbook",
    "graphics",   "input",      "audio",      "ui/tcl", "ui",
    "ui/script",  "game",       "game/app",   "tests",  "tools"};

// The unit a row's folder lies in: the longest unit that holds it.
std::string unitOf(const std::string& folder) {
    std::string unit;
    for (const std::string candidate : UNITS) {
        if ((folder == candidate || folder.rfind(candidate + "/", 0) == 0) &&
            candidate.size() > unit.size()) {
            unit = candidate;
        }
    }
    return unit;
}

// Every pair of folders in both include forms, one file each in one tree: the check names
// exactly the files whose arrow the layers refuse.
TEST(LayeringCheckTest, EveryPairOfFoldersInBothForms) {
    TempDirectory tree;
    for (const char* unit : UNITS) {
        tree.write(std::string(unit) + "/Target.h", "");
    }
    std::set<std::string> refused;
    std::set<std::string> all;
    for (const auto& [row, allowed] : ARROWS) {
        for (const std::string unit : UNITS) {
            if (unit == unitOf(row)) {
                continue;
            }
            for (const char* form : {"\"\"", "<>"}) {
                std::string name = unit;
                std::replace(name.begin(), name.end(), '/', '_');
                const std::string file =
                    row + "/To_" + name + (form[0] == '<' ? "_angle" : "_quoted") + ".cpp";
                tree.write(
                    file, std::string("#include ") + form[0] + unit + "/Target.h" + form[1] + "\n");
                all.insert(file);
                if (allowed.count(unit) == 0) {
                    refused.insert(file);
                }
            }
        }
    }
    const Outcome outcome = checkTree(tree.path());
    std::set<std::string> named;
    std::istringstream lines(outcome.output);
    for (std::string line; std::getline(lines, line);) {
        named.insert(line.substr(0, line.find(':')));
    }
    for (const std::string& file : all) {
        EXPECT_EQ(named.count(file), refused.count(file))
            << file << (refused.count(file) != 0 ? " is refused" : " is allowed");
    }
    EXPECT_EQ(outcome.status, 1);
}

TEST(LayeringCheckTest, TheProjectKeepsItsLayers) {
    const Outcome outcome = checkTree(TRELLIN_SOURCE_FOLDER);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
}

}  // namespace
