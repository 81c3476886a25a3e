/*
 * Checks the qnxMMR music functions against the renderer calls that MusicFixture's trace() lists
 * as text lines, one per call. Each test asserts which calls appear, their order and their quoted
 * arguments, using find, which the tests treat as giving a line index or -1 when there is none,
 * and count. Together the tests require that loading connects only once and attaches output and
 * input without playing, that pause and resume set the speed, that a failed load leaves nothing
 * playable with errno naming why, and that destroy releases everything in order, once.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/playbook/qnxMMR.h"
#include "tests/platform/playbook/MusicFixture.h"
#include "tests/support/OddFiles.h"

namespace {

typedef MusicFixture QnxMMRTest;

// A substring test, so one argument can be checked without matching the whole traced call.
bool mentions(const std::string& line, const std::string& text) {
    return line.find(text) != std::string::npos;
}

// Before any load there is nothing to act on: pause and resume report success without making a
// call, play reports failure, and the trace stays empty.
TEST_F(QnxMMRTest, PauseAndResumeBeforeAnyLoadCallNothing) {
    EXPECT_TRUE(qnxMMRPause());
    EXPECT_TRUE(qnxMMRResume());
    EXPECT_FALSE(qnxMMRPlay());
    qnxMMRStop();
    EXPECT_TRUE(trace().empty());
}

TEST_F(QnxMMRTest, LoadAttachesTheTrackWithItsVolumeText) {
    const struct {
        float volume;
        const char* text;
    } cases[] = {
        {2.0f, "\"100\""},
        {1.0f, "\"100\""},
        {0.6f, "\"95\""},
        {0.09f, "\"79\""},
        {0.0f, "\"0\""},
        {-1.0f, "\"0\""},
        {std::nanf(""), "\"0\""},
        // Below 1e-5 the scale goes negative, which the renderer refuses: the text stays "0".
        {1e-5f, "\"0\""},
        {1e-6f, "\"0\""},
        {1e-45f, "\"0\""},
    };
    // Each case loads the same track again, so the trace grows by one load per pass; volumes of 1
    // and above give "100", while zero, negatives and NaN give "0".
    for (const auto& c : cases) {
        ASSERT_TRUE(qnxMMRLoad("audio/tone.mp3", c.volume, false)) << c.volume;
        const std::vector<std::string> lines = trace();
        // Only the last three lines are searched, so each pass finds the volume entry of its own
        // load rather than one from an earlier pass.
        const int set = find(lines, "strm_dict_set", lines.size() - 3);
        ASSERT_GE(set, 0) << c.volume;
        EXPECT_TRUE(mentions(lines[set], "\"volume\"")) << lines[set];
        EXPECT_TRUE(mentions(lines[set], c.text)) << c.volume << ": " << lines[set];
        EXPECT_EQ(find(lines, "strm_dict_set", set + 1), -1);  // no repeat asked for
    }
    const std::vector<std::string> lines = trace();
    EXPECT_EQ(count(lines, "mmr_connect"), 1);
    ASSERT_GE(find(lines, "mmr_context_create"), 0);
    EXPECT_TRUE(mentions(lines[find(lines, "mmr_context_create")], "\"trellinplayer\""));
    ASSERT_GE(find(lines, "mmr_output_attach"), 0);
    EXPECT_TRUE(mentions(lines[find(lines, "mmr_output_attach")], "\"audio:default\""));
    ASSERT_GE(find(lines, "mmr_input_attach"), 0);
    EXPECT_TRUE(mentions(lines[find(lines, "mmr_input_attach")],
                         "\"file://" + here.path() + "/audio/tone.mp3\""));
    EXPECT_EQ(find(lines, "mmr_play"), -1);  // loading does not start playback
}

TEST_F(QnxMMRTest, RepeatIsPassedAndPlaybackFollowsPauseAndResume) {
    ASSERT_TRUE(qnxMMRLoad("audio/tone.mp3", 0.8f, true));
    std::vector<std::string> lines = trace();
    // Searching from just past the first strm_dict_set, which carries the volume, finds the second
    // one, the repeat entry.
    const int repeat = find(lines, "strm_dict_set", find(lines, "strm_dict_set") + 1);
    ASSERT_GE(repeat, 0);
    EXPECT_TRUE(mentions(lines[repeat], "\"repeat\""));
    EXPECT_TRUE(mentions(lines[repeat], "\"all\""));

    EXPECT_TRUE(qnxMMRPlay());
    EXPECT_TRUE(qnxMMRPause());
    EXPECT_TRUE(qnxMMRResume());
    lines = trace();
    // Searching from mmr_play keeps to the speed calls made after playback began; speed 0 pauses
    // and 1000 resumes.
    const int pause = find(lines, "mmr_speed_set", find(lines, "mmr_play"));
    ASSERT_GE(pause, 0);
    EXPECT_TRUE(mentions(lines[pause], ", 0)"));
    const int resume = find(lines, "mmr_speed_set", pause + 1);
    ASSERT_GE(resume, 0);
    EXPECT_TRUE(mentions(lines[resume], ", 1000)"));
}

TEST_F(QnxMMRTest, LoadingAnotherTrackStopsTheFirstBeforeAttaching) {
    ASSERT_TRUE(qnxMMRLoad("audio/tone.mp3", 1.0f, false));
    ASSERT_TRUE(qnxMMRPlay());
    const std::size_t before = trace().size();
    ASSERT_TRUE(qnxMMRLoad("audio/second.mp3", 1.0f, false));
    const std::vector<std::string> lines = trace();
    // Both searches start at the trace length taken before the second load, so only that load's
    // calls are compared.
    const int stop = find(lines, "mmr_stop", before);
    const int attach = find(lines, "mmr_input_attach", before);
    ASSERT_GE(stop, 0);
    EXPECT_GT(attach, stop);
    EXPECT_TRUE(mentions(lines[attach], "/audio/second.mp3\""));
    EXPECT_EQ(count(lines, "mmr_connect"), 1);
}

// A load that fails says why, for the line that tells the player there is no music.
TEST_F(QnxMMRTest, AFailedLoadLeavesNothingToPlayAndSaysWhy) {
    std::vector<trellin_test::OddFile> rows = trellin_test::oddFiles();
    rows.push_back(
        {"no MP3 audio", EILSEQ, "no audio that can be played", [](const std::string& path) {
             return std::system(("echo text > '" + path + "'").c_str()) == 0;
         }});
    for (const trellin_test::OddFile& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = std::string("audio/odd ") + row.what;
        ASSERT_TRUE(row.make(path));
        // A good track is loaded first in every pass, so the failed load must be seen to drop it:
        // play fails afterwards.
        ASSERT_TRUE(qnxMMRLoad("audio/tone.mp3", 1.0f, false));
        // Cleared so that the reason read after the failed load can only have been set by that
        // load.
        errno = 0;
        EXPECT_FALSE(qnxMMRLoad(path.c_str(), 1.0f, false));
        EXPECT_STREQ(qnxMMRFailure(errno), row.reason);
        EXPECT_FALSE(qnxMMRPlay());
    }
    EXPECT_FALSE(qnxMMRLoad(nullptr, 1.0f, false));
    EXPECT_STREQ(qnxMMRFailure(errno), "Invalid argument");
    // An address that does not fit the renderer's buffer is refused, not cut short.
    EXPECT_FALSE(qnxMMRLoad(std::string(1100, 'a').c_str(), 1.0f, false));
    EXPECT_STREQ(qnxMMRFailure(errno), "File name too long");
    EXPECT_EQ(find(trace(), "mmr_play"), -1);
}

TEST_F(QnxMMRTest, DestroyReleasesEverythingOnce) {
    EXPECT_TRUE(qnxMMRDestroy());  // not initialised: nothing to do
    EXPECT_TRUE(trace().empty());
    ASSERT_TRUE(qnxMMRLoad("audio/tone.mp3", 1.0f, false));
    EXPECT_TRUE(qnxMMRDestroy());
    std::vector<std::string> lines = trace();
    const int detach = find(lines, "mmr_input_detach");
    ASSERT_GE(detach, 0);
    // The release order asserted is input detach, then context destroy, then disconnect.
    EXPECT_GT(find(lines, "mmr_context_destroy"), detach);
    EXPECT_GT(find(lines, "mmr_disconnect"), find(lines, "mmr_context_destroy"));
    // The released objects are never reached again.
    const std::size_t after = lines.size();
    EXPECT_TRUE(qnxMMRPause());
    EXPECT_FALSE(qnxMMRPlay());
    EXPECT_TRUE(qnxMMRDestroy());
    EXPECT_EQ(trace().size(), after);
}

}  // namespace
