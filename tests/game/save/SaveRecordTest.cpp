/*
 * Tests the save record: five 32-bit little-endian words encoded and decoded, and scores turned
 * into words. It also tests the game loading and saving that record as a file. SaveDataTest gives
 * each test its own working folder with a "data" folder and the platform's save module. Each test
 * then starts the world itself, after writing any record it wants loaded, so that the load reads
 * the prepared file. The record is checked on a fresh install, on a short record, on a save and
 * after a crash.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <boost/make_shared.hpp>

#include <cmath>
#include <filesystem>
#include <limits>

#include "game/objects/AirCraft.h"
#include "game/save/SaveRecord.h"
#include "platform/playbook/PlatformInterface.h"
#include "platform/playbook/SaveDataUtilityModulePlaybook.h"
#include "tests/core/file/TempDirectory.h"
#include "tests/game/support/WorldFixture.h"
#include "tools/datawriter/ByteWriter.h"

using trellin::Bytes;

namespace {

TEST(SaveRecordTest, EncodesFiveLittleEndianWords) {
    SaveRecord record;
    record.bestScore = 812;
    record.lastScore = 0x01020304;
    record.distance = 7;
    record.bestDistance = 0xFFFFFFFF;
    record.spare = 0xDEADBEEF;
    unsigned char bytes[SaveRecord::STORED_SIZE];
    record.encode(bytes);
    // 812 is 0x032C, so the first word begins 0x2C, 0x03, 0, 0; each field takes four bytes,
    // lowest first, in the order bestScore, lastScore, distance, bestDistance, spare.
    const Bytes expected = {0x2C, 0x03, 0,    0,    4,    3,    2,    1,    7,    0,
                            0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE};
    EXPECT_EQ(Bytes(bytes, bytes + 20), expected);
    SaveRecord back;
    back.decode(bytes);
    EXPECT_EQ(back.lastScore, record.lastScore);
    EXPECT_EQ(back.bestDistance, record.bestDistance);
    EXPECT_EQ(back.spare, record.spare);
}

// Fractions are cut off, negatives and NaN give 0, and values past the word's range give its
// maximum; 4294967040 is a float that fits exactly and stays itself.
TEST(SaveRecordTest, ScoresTruncateAndSaturate) {
    const struct {
        float value;
        uint32_t word;
    } cases[] = {
        {812.7f, 812},
        {1234.9f, 1234},
        {0.0f, 0},
        {-5.0f, 0},
        {std::nanf(""), 0},
        {4294967040.0f, 4294967040u},
        {1e10f, std::numeric_limits<uint32_t>::max()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<uint32_t>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveRecord::toWord(c.value), c.word) << c.value;
    }
}

// The game in a working folder of its own, with the "data" folder the record lives in, and
// the platform's save module, as the game adds it at start-up (it stays for the process).
class SaveDataTest : public trellin_test::WorldFixture {
protected:
    // The world fixture's SetUp is not run here, so a test can write data/save_data before its
    // world starts and loads it.
    void SetUp() override {
        orvo::PlatformInterface* platform = orvo::PlatformInterface::getInstance();
        ASSERT_NE(platform, nullptr);
        // The module stays for the process, so it is added only by the first test that finds it
        // absent.
        if (!platform->isModuleAvailable(orvo::SAVE_DATA_MODULE)) {
            platform->addModule(boost::make_shared<orvo::SaveDataUtilityModulePlaybook>());
        }
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(dir / "data");
        std::filesystem::current_path(dir.path());
    }
    // The world ends while the temporary folder is still the working folder; the earlier folder
    // comes back only after that.
    void TearDown() override {
        trellin_test::WorldFixture::TearDown();
        std::filesystem::current_path(previous);
    }
    Bytes record() const {
        Bytes bytes;
        std::string error;
        trellin::readFileBytes(dir / "data/save_data", bytes, error);
        return bytes;
    }
    void writeRecord(const Bytes& bytes) {
        std::string error;
        ASSERT_TRUE(trellin::writeFileBytes(dir / "data/save_data", bytes, error)) << error;
    }

    trellin_test::TempDirectory dir;
    std::filesystem::path previous;
};

TEST_F(SaveDataTest, AFreshInstallationWritesTwentyZeroBytes) {
    trellin_test::WorldFixture::SetUp();
    EXPECT_EQ(record(), Bytes(20, 0));
    EXPECT_EQ(player().bestScore, 0.0f);
}

TEST_F(SaveDataTest, LoadKeepsTheSpareWordAndSaveTruncatesScores) {
    // Words read as 812, 5, 9 and 10, with 1, 2, 3, 4 as the spare word.
    writeRecord({0x2C, 0x03, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 10, 0, 0, 0, 1, 2, 3, 4});
    trellin_test::WorldFixture::SetUp();
    EXPECT_EQ(player().bestScore, 812.0f);
    EXPECT_EQ(player().score, 5.0f);
    EXPECT_EQ(player().distance, 9u);
    EXPECT_EQ(player().bestDistance, 10u);

    player().bestScore = 812.7f;
    player().score = 99.9f;
    world->game().saveData();
    // 99.9 is cut to 99 and 812.7 to 812, and the spare bytes go back as they were loaded.
    EXPECT_EQ(record(),
              Bytes({0x2C, 0x03, 0, 0, 99, 0, 0, 0, 9, 0, 0, 0, 10, 0, 0, 0, 1, 2, 3, 4}));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/save_data.tmp"));
}

TEST_F(SaveDataTest, AShortRecordLeavesTheUnreadWordsAlone) {
    // Only the best score's four bytes are present; the later words keep their zero defaults.
    writeRecord({0x2C, 0x03, 0, 0});
    trellin_test::WorldFixture::SetUp();
    EXPECT_EQ(player().bestScore, 812.0f);
    EXPECT_EQ(player().score, 0.0f);
    EXPECT_EQ(world->game().saveRecord.spare, 0u);
}

TEST_F(SaveDataTest, ACrashSavesTheRecord) {
    trellin_test::WorldFixture::SetUp();
    world->startRun();
    frames(200);
    ASSERT_FALSE(player().dead);
    clearWalls();
    addWall(player().drawPosition);
    // Running the collision check at once kills the player on the wall without another frame.
    objects().laneModeCollisionDetection();
    ASSERT_TRUE(player().dead);
    const Bytes saved = record();
    ASSERT_EQ(saved.size(), 20u);
    // Only the two low bytes of each word are combined here.
    const uint32_t distance = saved[8] | saved[9] << 8;
    EXPECT_EQ(distance, player().distance);
    EXPECT_GT(distance, 0u);
    EXPECT_EQ(saved[4] | saved[5] << 8, SaveRecord::toWord(player().score));
}

}  // namespace
