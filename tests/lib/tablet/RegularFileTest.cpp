#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/tablet/Mp3Decoder.h"
#include "lib/tablet/RegularFile.h"
#include "lib/tablet/strm.h"
#include "tests/lib/tablet/Mp3Fixture.h"
#include "tests/platform/playbook/WorkingDirectory.h"
#include "tests/support/FstatSwap.h"
#include "tests/support/OddFiles.h"

namespace {

using trellin_test::FstatSwap;

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The platform's files (music, the call trace) open as regular files or not at all, and a
// refusal keeps the reason of the open, or names the kind of file refused.
TEST(TabletRegularFile, OpensRegularFilesAndRefusesTheRest) {
    WorkingDirectory here;
    ASSERT_FALSE(here.path().empty());
    writeText("plain", "x");
    ASSERT_EQ(symlink("plain", "link"), 0);
    const struct {
        const char* what;
        const char* path;
        int flags;
    } opening[] = {
        {"a regular file", "plain", O_RDONLY},
        {"a link to one", "link", O_RDONLY},
        {"a file made for appending", "made", O_WRONLY | O_CREAT | O_APPEND},
    };
    for (const auto& c : opening) {
        const int file = tablet::openRegularFile(c.path, c.flags);
        EXPECT_GE(file, 0) << c.what << ": " << std::strerror(errno);
        EXPECT_GT(fcntl(file, F_GETFD) & FD_CLOEXEC, 0) << c.what;
        close(file);
    }
    for (const trellin_test::OddFile& row : trellin_test::oddFiles()) {
        const std::string path = std::string("odd ") + row.what;
        ASSERT_TRUE(row.make(path)) << row.what;
        errno = 0;
        EXPECT_EQ(tablet::openRegularFile(path.c_str(), O_RDONLY), -1) << row.what;
        EXPECT_EQ(errno, row.error) << row.what << ": " << std::strerror(errno);
    }
    // Nothing waits for a reader at the other end of a pipe.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_EQ(tablet::openRegularFile("pipe", O_WRONLY | O_APPEND), -1);
    EXPECT_EQ(errno, ENXIO);
}

// The decoder and the call trace use the file they checked, though another took its place
// right after the check.
TEST(TabletRegularFile, TheFileCheckedIsTheFileUsed) {
    WorkingDirectory here;
    ASSERT_FALSE(here.path().empty());
    const std::string tone = makeToneMp3("tone.mp3", 0.5);
    ASSERT_FALSE(tone.empty());
    writeText("other", "no music here");
    {
        FstatSwap swap(tone, "aside", "other");
        const std::unique_ptr<tablet::Mp3Decoder> decoder = tablet::Mp3Decoder::open(tone.c_str());
        EXPECT_TRUE(swap.happened());
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->rate(), 44100);
    }

    writeText("trace.txt", "old\n");
    writeText("other", "swapped in\n");
    setenv("TRELLIN_TABLET_TRACE", "trace.txt", 1);
    strm_dict_t* dictionary = nullptr;
    {
        FstatSwap swap("trace.txt", "trace aside", "other");
        dictionary = strm_dict_new();
        EXPECT_TRUE(swap.happened());
    }
    unsetenv("TRELLIN_TABLET_TRACE");
    strm_dict_destroy(dictionary);
    EXPECT_EQ(contentOf("trace aside").rfind("old\nstrm_dict_new(", 0), 0u)
        << contentOf("trace aside");
    EXPECT_EQ(contentOf("trace.txt"), "swapped in\n");
}

}  // namespace
