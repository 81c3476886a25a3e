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

// One sample a run, whose general category (c0) shows these bytes: the first during the
// warm-up, 500 turns apart, the rest after it, 1000 turns apart.
ResourceSamples samplesOf(const std::vector<long long>& warmUp,
                          const std::vector<long long>& after) {
    ResourceSamples samples;
    for (std::size_t i = 0; i < warmUp.size() + after.size(); ++i) {
        ResourceSample sample;
        sample.run = static_cast<int>(i) + 1;
        const bool warming = i < warmUp.size();
        sample.frame =
            warming ? 500 * sample.run : WARM_UP_TURNS + 1000 * long(i + 1 - warmUp.size());
        sample.categoryBytes[0] =
            static_cast<std::size_t>(warming ? warmUp[i] : after[i - warmUp.size()]);
        samples.push_back(sample);
    }
    return samples;
}

// The pools fill in steps over the first runs of a soak; a leak rises run after run.
TEST(SoakTest, GrowthIsJudgedAfterTheWarmUp) {
    // The figures of the first runs of a soak of the game as it is.
    const std::vector<long long> filling = {386836, 387316, 387380, 387444, 387972, 388100};
    const std::vector<long long> flat(6, 388100);
    const struct {
        const char* what;
        std::vector<long long> warmUp;
        std::vector<long long> after;
        bool grew;
    } cases[] = {
        {"pools filling during the warm-up", filling, flat, false},
        {"only the warm-up", filling, {}, false},
        {"a pool that steps up and holds",
         flat,
         {388100, 388100, 388100, 388612, 388612, 388612, 388612, 388612},
         false},
        {"a leak of 64 bytes a run", flat, {388164, 388228, 388292, 388356, 388420}, true},
        {"a leak over two runs", flat, {388100, 388164}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> grown = grownFigures(samplesOf(c.warmUp, c.after));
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
