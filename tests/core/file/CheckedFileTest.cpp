#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/file/BinaryFile.h"
#include "core/log/Logger.h"
#include "tests/core/file/TempDirectory.h"
#include "tests/core/log/CapturedOutput.h"
#include "tests/support/FstatSwap.h"
#include "tools/datawriter/PakWriter.h"

using namespace orvo;
using trellin_test::bytesOf;
using trellin_test::FstatSwap;
using trellin_test::TempDirectory;

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string readMember(const char* path) {
    BinaryFile file;
    if (!file.open(path)) {
        return "<open failed>";
    }
    std::string bytes(file.size(), '\0');
    file.read(&bytes[0], 1, file.size());
    return bytes;
}

trellin::Bytes archiveHolding(const std::string& text) {
    trellin::Bytes image;
    std::string error;
    EXPECT_TRUE(trellin::buildPak({{"a.txt", bytesOf(text)}}, image, error)) << error;
    return image;
}

}  // namespace

// Each opener checks that it opened a regular file and then reads or writes what it checked:
// the file is put aside and another put in its place right after the check, and only the one
// put aside is used.
TEST(CheckedFile, TheFileCheckedIsTheFileUsed) {
    const struct {
        const char* what;
        const char* file;
        std::function<void(const TempDirectory&)> make;  // the file and its replacement
        std::function<void(const TempDirectory&)> use;
        int checksBefore;      // of the file, before the one of the open that reads or writes
        const char* checked;   // what the file put aside holds afterwards
        const char* replaced;  // what the file in its place holds afterwards
    } cases[] = {
        {"a data file", "data.txt",
         [](const TempDirectory& dir) {
             dir.write("data.txt", std::string("checked"));
             dir.write("other", std::string("swapped in"));
         },
         [](const TempDirectory& dir) {
             FileBase::setRootPath(dir.path().c_str());
             EXPECT_EQ(readMember("data.txt"), "checked");
         },
         0, "checked", "swapped in"},
        {"the archive", "trellin.pak",
         [](const TempDirectory& dir) {
             dir.write("trellin.pak", archiveHolding("checked"));
             dir.write("other", archiveHolding("swapped in"));
         },
         [](const TempDirectory& dir) {
             FileBase::setRootPath((dir / "trellin.pak").c_str());
             EXPECT_EQ(readMember("a.txt"), "checked");
             EXPECT_TRUE(FileBase::closePakFile());
         },
         0, nullptr, nullptr},
        {"the log file", "log.txt",
         [](const TempDirectory& dir) {
             dir.write("log.txt", std::string("old lines\n"));
             dir.write("other", std::string("swapped in"));
         },
         [](const TempDirectory& dir) {
             std::string console;
             Logger logger;
             logger.setOutputFunctor(new CapturedOutput(&console));
             logger.setLevel(8);
             ASSERT_TRUE(logger.open((dir / "log.txt").c_str(), 5, false));
             logger.log("checked");
             EXPECT_TRUE(logger.close());
         },
         // The log's own open empties the file; each text opens it again to append.
         1, "checked", "swapped in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        c.make(dir);
        {
            FstatSwap swap(dir / c.file, dir / "aside", dir / "other", c.checksBefore);
            c.use(dir);
            EXPECT_TRUE(swap.happened());
        }
        if (c.checked != nullptr) {
            EXPECT_EQ(contentOf(dir / "aside"), c.checked);
            EXPECT_EQ(contentOf(dir / c.file), c.replaced);
        }
    }
}
