/*
 * Plays sound effects created through the SoundHandler and music played through the qnxMMR calls,
 * all behind one manager. initialise must run after construction: it loads every entry of EFFECTS
 * into the slot of its id and starts the title track. The suspended and musicEnabled flags gate
 * most calls. suspendAudio and resumeAudio bracket a pause while keeping musicPlaying, so the
 * track restarts afterwards. update, called each frame, clears the one-woosh-per-frame limit and
 * advances the audio system by the world frame time.
 */
#include "game/sound/GameSoundManager.h"

#include <cerrno>
#include <iterator>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "audio/SoundHandler.h"
#include "core/hash/HashString.h"
#include "core/text/ZqString.h"
#include "game/manager/GameDataTables.h"
#include "game/manager/GameError.h"
#include "game/time/TimeManager.h"
#include "platform/playbook/qnxMMR.h"

namespace {

struct EffectEntry {
    GameSoundManager::SoundName id;  // also the index of its name in the data tables
    float gain;
};

const EffectEntry EFFECTS[] = {
    {GameSoundManager::UI_ACCEPT, 0.6f},     {GameSoundManager::TECH_EXPLOSION, 0.6f},
    {GameSoundManager::WOOSH_BARRIER, 0.1f}, {GameSoundManager::ENGINE, 0.4f},
    {GameSoundManager::SHIELD_BEGIN, 0.6f},  {GameSoundManager::SHIELD_END, 0.6f},
    {GameSoundManager::DESTROY_ENEMY, 0.6f},
};

// This checks only the count. Each id also indexes SOUNDS, so every id must stay below that count.
static_assert(std::size(EFFECTS) == std::size(GameDataTables::SOUNDS), "one name per effect");

}  // namespace

GameSoundManager::GameSoundManager()
    : musicEnabled(1),
      effectsEnabled(1),
      musicPlaying(0),
      suspended(0),
      currentMusic(TITLE_MUSIC),
      whooshPlayed(0) {
    // One empty slot per id, so addSound and effect can index by id. A slot that never loads stays
    // empty, and effect then returns null, which turns play, stop and pitch calls into no-ops.
    sounds.resize(SOUND_COUNT, boost::shared_ptr<orvo::Sound>());
}

void GameSoundManager::initialise() {
    for (const EffectEntry& entry : EFFECTS) {
        addSound(entry.id, GameDataTables::SOUNDS[entry.id], 0, entry.gain, 1.0f, 0.0f);
    }
    playMusic(TITLE_MUSIC, true);
}

void GameSoundManager::addSound(SoundName id, const char* name, int priority, float gain,
                                float pitch, float pitchVariation) {
    // Without a sound handler nothing is created and every slot stays empty.
    if (orvo::SoundHandler::instance_ == nullptr || id < 0 ||
        static_cast<std::size_t>(id) >= sounds.size()) {
        return;
    }
    // For example, DATA_FOLDER + SOUND_FOLDER + name + ".wav".
    const orvo::ZqString path =
        orvo::ZqString(GameDataTables::DATA_FOLDER) + GameDataTables::SOUND_FOLDER + name + ".wav";
    sounds[id] = orvo::SoundHandler::instance_->createSound(path, orvo::HashString(name));
    if (!sounds[id]) {
        logGameError("no sound from ", path);
    } else {
        sounds[id]->setPriority(priority);
        sounds[id]->setRelativePitch(pitch, pitchVariation);
        sounds[id]->setAmplitude(gain, 0.0f);
    }
}

orvo::Sound* GameSoundManager::effect(SoundName id) const {
    // With effects disabled, every caller gets null and skips its action.
    if (effectsEnabled == 0 || id < 0 || static_cast<std::size_t>(id) >= sounds.size()) {
        return nullptr;
    }
    return sounds[id].get();
}

void GameSoundManager::playSound(SoundName id, bool loop) {
    if (suspended != 0) {
        return;
    }
    // update clears whooshPlayed each frame, so at most one woosh starts per frame. The flag is
    // set even if the effect slot is empty.
    if (id == WOOSH_BARRIER) {
        if (whooshPlayed != 0) {
            return;
        }
        whooshPlayed = 1;
    }
    if (orvo::Sound* sound = effect(id)) {
        sound->play(loop);
    }
}

void GameSoundManager::stopSound(SoundName id) {
    if (orvo::Sound* sound = effect(id)) {
        sound->stop();
    }
}

void GameSoundManager::setSoundRelativePitch(SoundName id, float pitch, float variation) {
    if (orvo::Sound* sound = effect(id)) {
        sound->setRelativePitch(pitch, variation);
    }
}

void GameSoundManager::startTrack(SoundName id, float titleVolume, float ingameVolume,
                                  bool repeat) {
    const char* path = "";
    float volume = 1.0f;
    // An id other than the two tracks leaves missing null, so a failed load is never logged for
    // it.
    orvo::SaidOnce* missing = nullptr;
    if (id == TITLE_MUSIC) {
        path = GameDataTables::TITLE_MUSIC_FILE;
        volume = titleVolume;
        missing = &musicMissing[0];
    } else if (id == INGAME_MUSIC) {
        path = GameDataTables::INGAME_MUSIC_FILE;
        volume = ingameVolume;
        missing = &musicMissing[1];
    }
    // Without a sound device every load fails: that is no fault of the file.
    if (!qnxMMRLoad(path, volume, repeat)) {
        // Copied at once, before the later calls can overwrite errno.
        const int error = errno;
        // Each track checks its own musicMissing entry, so the reports for the title and in-game
        // tracks are kept apart.
        if (qnxMMRReady() && missing != nullptr && missing->first()) {
            logGameError("no music from ",
                         orvo::ZqString(path) + " (" + qnxMMRFailure(error) + ")");
        }
    }
    // Playback starts and musicPlaying is set even when the load failed.
    qnxMMRPlay();
    musicPlaying = 1;
}

void GameSoundManager::playMusic(SoundName id, bool repeat) {
    if (suspended != 0 || musicEnabled == 0) {
        return;
    }
    // Title tracks play at 0.6 and in-game tracks at 0.8. Only this path records currentMusic,
    // which suspendAudio and resumeAudio use.
    startTrack(id, 0.6f, 0.8f, repeat);
    currentMusic = id;
}

void GameSoundManager::restartMusic(SoundName id) {
    if (suspended != 0 || musicEnabled == 0) {
        return;
    }
    // Plays at lower volumes (title 0.09, in-game 0.6), never repeats and leaves currentMusic
    // unchanged.
    startTrack(id, 0.09f, 0.6f, false);
}

void GameSoundManager::stopMusic(SoundName) {
    if (suspended != 0 || musicEnabled == 0) {
        return;
    }
    // The id parameter is ignored: whatever track is loaded stops.
    qnxMMRStop();
    musicPlaying = 0;
}

void GameSoundManager::pauseMusic(SoundName) {
    if (suspended != 0 || musicEnabled == 0) {
        return;
    }
    qnxMMRPause();
    musicPlaying = 0;
}

void GameSoundManager::resumeMusic(SoundName) {
    if (suspended != 0 || musicEnabled == 0) {
        return;
    }
    qnxMMRResume();
    musicPlaying = 1;
}

void GameSoundManager::disableMusic() {
    // Must come before clearing the flag, because stopMusic returns early once music is disabled.
    stopMusic(TITLE_MUSIC);
    musicEnabled = 0;
}

void GameSoundManager::enableMusic() {
    // playMusic runs while the old flag still holds, so it plays (without repeat) only when music
    // was already on.
    playMusic(TITLE_MUSIC, false);
    musicEnabled = 1;
}

void GameSoundManager::pauseAll() {
    if (suspended == 0) {
        // Pauses playback without touching musicPlaying, unlike pauseMusic.
        qnxMMRPause();
    }
}

void GameSoundManager::resumeAll() {
    if (suspended == 0) {
        qnxMMRResume();
    }
}

void GameSoundManager::suspendAudio() {
    if (musicPlaying != 0) {
        pauseMusic(currentMusic);
        // Kept set so that resumeAudio starts the track again.
        musicPlaying = 1;
    }
    // Set after pausing, because pauseMusic returns early once suspended is set.
    suspended = 1;
    if (orvo::SoundHandler::instance_ != nullptr) {
        orvo::SoundHandler::instance_->suspend();
    }
}

void GameSoundManager::resumeAudio() {
    if (orvo::SoundHandler::instance_ != nullptr) {
        orvo::SoundHandler::instance_->resume();
    }
    // Cleared before resumeMusic for the same reason: resumeMusic does nothing while suspended.
    suspended = 0;
    if (musicPlaying != 0) {
        resumeMusic(currentMusic);
    }
}

void GameSoundManager::update() {
    if (suspended != 0) {
        return;
    }
    whooshPlayed = 0;
    if (orvo::AudioSystem::instance_ != nullptr) {
        const double frameTime = TimeManager::worldFrameTime();
        orvo::AudioSystem::instance_->update(frameTime);
    }
}
