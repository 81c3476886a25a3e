/*
 * Exercises GameSoundManager through its public calls only: the whoosh flag that playSound sets
 * and update clears, and the music state that enable, disable, suspend, resume and pause move
 * between. Each test builds its own manager, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "game/sound/GameSoundManager.h"
#include "tests/support/LogCheck.h"

namespace {

TEST(GameSoundManagerTest, TheWhooshPlaysOncePerFrame) {
    GameSoundManager sounds;
    EXPECT_FALSE(sounds.isWhooshPlayed());
    // Playing the barrier whoosh raises the flag, and update, called once per frame, lowers it
    // again.
    sounds.playSound(GameSoundManager::WOOSH_BARRIER, false);
    EXPECT_TRUE(sounds.isWhooshPlayed());
    sounds.update();
    EXPECT_FALSE(sounds.isWhooshPlayed());
    // Entries without a sound (the music ids) play nothing and do not fail.
    sounds.playSound(GameSoundManager::INGAME_MUSIC, false);
    sounds.setSoundRelativePitch(GameSoundManager::TITLE_MUSIC, 1.0f, 0.0f);
    // An id cast from a plain integer; the test only needs the call to return.
    sounds.stopSound(GameSoundManager::SoundName(42));
}

TEST(GameSoundManagerTest, MusicFollowsTheEnabledAndSuspendedFlags) {
    // The track files are absent from the test's folder, so each track that is started logs one of
    // these errors; both are declared before any music call.
    trellin_test::expectLog(
        "Game Error: no music from app/native/audio/BGMusic.mp3 (No such file or directory)");
    trellin_test::expectLog(
        "Game Error: no music from app/native/audio/TitleMusic.mp3 (No such file or directory)");
    GameSoundManager sounds;
    sounds.playMusic(GameSoundManager::INGAME_MUSIC, true);
    EXPECT_EQ(sounds.getCurrentMusic(), GameSoundManager::INGAME_MUSIC);
    EXPECT_TRUE(sounds.isMusicPlaying());
    sounds.disableMusic();
    EXPECT_FALSE(sounds.isMusicEnabled());
    EXPECT_FALSE(sounds.isMusicPlaying());
    // While music is disabled, a request neither switches the current track nor starts it.
    sounds.playMusic(GameSoundManager::TITLE_MUSIC, true);
    EXPECT_EQ(sounds.getCurrentMusic(), GameSoundManager::INGAME_MUSIC);
    EXPECT_FALSE(sounds.isMusicPlaying());
    // Enabling starts the title track only when music was on already.
    sounds.enableMusic();
    EXPECT_TRUE(sounds.isMusicEnabled());
    EXPECT_FALSE(sounds.isMusicPlaying());
    sounds.enableMusic();
    EXPECT_TRUE(sounds.isMusicPlaying());
    // The track started is the title track asked for while disabled, not the in-game track that
    // was current before.
    EXPECT_EQ(sounds.getCurrentMusic(), GameSoundManager::TITLE_MUSIC);

    // Suspended: the playing track is remembered, and nothing plays or updates.
    sounds.suspendAudio();
    EXPECT_TRUE(sounds.isSuspended());
    // Suspending keeps the playing flag set, so resuming can carry on with that track.
    EXPECT_TRUE(sounds.isMusicPlaying());
    sounds.playSound(GameSoundManager::WOOSH_BARRIER, false);
    EXPECT_FALSE(sounds.isWhooshPlayed());
    sounds.playMusic(GameSoundManager::INGAME_MUSIC, true);
    EXPECT_EQ(sounds.getCurrentMusic(), GameSoundManager::TITLE_MUSIC);
    sounds.resumeAudio();
    EXPECT_FALSE(sounds.isSuspended());
    EXPECT_TRUE(sounds.isMusicPlaying());
    // Pausing the current track clears the playing flag without a suspend.
    sounds.pauseMusic(GameSoundManager::TITLE_MUSIC);
    EXPECT_FALSE(sounds.isMusicPlaying());
}

}  // namespace
