// The whole game in this process on Mesa, played through its real pages for a few runs: what it
// holds on the driver, in the sound library, in the UI and in the fixed memory categories is
// the same at the end of every run as at the end of the first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/file/TempDirectory.h"
#include "tests/graphics/PbufferContext.h"
#include "tests/support/LogCheck.h"
#include "tools/soak/Soak.h"

namespace {

using trellin_test::TempDirectory;

// Samples whose general category (c0) shows these bytes, one a run.
ResourceSamples samplesOf(const std::vector<long long>& generalBytes) {
    ResourceSamples samples;
    for (long long bytes : generalBytes) {
        ResourceSample sample;
        sample.run = static_cast<int>(samples.size()) + 1;
        sample.categoryBytes[0] = static_cast<std::size_t>(bytes);
        samples.push_back(sample);
    }
    return samples;
}

// A short soak is mostly warm-up, where the pools fill in steps; a leak rises run after run.
TEST(SoakTest, GrowthIsJudgedAfterTheWarmUp) {
    const struct {
        const char* what;
        std::vector<long long> bytes;
        bool grew;
    } cases[] = {
        // The figures of a 6000-turn soak of the game as it is.
        {"pools filling over the first runs",
         {386836, 387316, 387380, 387444, 387972, 388100, 388100},
         false},
        {"a pool that steps up late and holds",
         {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1512, 1512, 1512, 1512, 1512},
         false},
        {"a leak of 64 bytes a run", {1000, 1064, 1128, 1192, 1256, 1320, 1384, 1448}, true},
        {"a leak on a short soak", {1000, 1064, 1128}, true},
        {"too few runs to compare", {1000, 2000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> grown = grownFigures(samplesOf(c.bytes));
        EXPECT_EQ(grown, c.grew ? std::vector<std::string>{"c0"} : std::vector<std::string>{});
    }
}

TEST(SoakTest, RunsLeaveNothingBehind) {
    TempDirectory folder;
    std::error_code error;
    std::filesystem::copy(TRELLIN_RUN_FOLDER, folder.path(),
                          std::filesystem::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    const char* failed = openPbufferContext(1024, 600);
    ASSERT_TRUE(failed == nullptr) << failed << " failed";

    Soak::startGame();
    // The start-up installs the game's console output.
    trellin_test::captureLog();
    const Soak::Result result = Soak::play(8000, 4, 1);
    Soak::endGame();
    ASSERT_EQ(chdir(previous), 0);

    ASSERT_EQ(result.samples.size(), 4u) << "runs ended in " << result.turns << " turns";
    const ResourceSample& first = result.samples.front();
    EXPECT_EQ(first.documents, 1);
    for (const ResourceSample& later : result.samples) {
        SCOPED_TRACE("run " + std::to_string(later.run));
        EXPECT_EQ(later.textures, first.textures);
        EXPECT_EQ(later.programs, first.programs);
        EXPECT_EQ(later.shaders, first.shaders);
        EXPECT_EQ(later.framebuffers, first.framebuffers);
        EXPECT_EQ(later.renderbuffers, first.renderbuffers);
        EXPECT_EQ(later.soundBuffers, first.soundBuffers);
        EXPECT_EQ(later.documents, first.documents);
        // The pool's sources are made as they are first needed, up to its 32.
        EXPECT_LE(later.sources, 32);
        EXPECT_EQ(later.heapBlocks, first.heapBlocks);
        // The engine's own categories (all but the general one, plain new and strings, whose
        // use follows what the track holds at the moment).
        for (int category = 2; category < orvo::MemoryManager::NUM_CATEGORIES; ++category) {
            if (category != 15) {
                EXPECT_EQ(later.categoryBytes[category], first.categoryBytes[category]) << category;
            }
        }
    }
}

}  // namespace
