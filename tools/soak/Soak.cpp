/*
 * Plays the whole game unattended and records what it holds. startGame fixes the frame step,
 * resets the tablet feed, starts the display, message handler, pacing and title music. play runs
 * frames through the application loop, lets the soak player act before each turn and takes a
 * sample whenever a run has just ended, then one more at the end. endGame shuts the application
 * down and undoes the fixed step and the feed. The calls go startGame, play, endGame, and main
 * calls endGame even when startGame fails.
 */
#include "tools/soak/Soak.h"

#include <GLES2/gl2.h>

#include <chrono>

#include "core/message/OsMessageHandler.h"
#include "game/app/AppConfig.h"
#include "game/app/ApplicationLoop.h"
#include "game/app/ApplicationShutdown.h"
#include "game/app/FixedFrameStep.h"
#include "game/app/PlatformInit.h"
#include "game/app/Services.h"
#include "game/manager/GameManager.h"
#include "game/sound/GameSoundManager.h"
#include "graphics/GraphicsSystem.h"
#include "lib/tablet/feed.h"
#include "tools/soak/SoakPlayer.h"
#include "ui/RocketSystem.h"

using namespace orvo;

namespace Soak {

bool startGame() {
    FixedFrameStep::set(true);
    tablet_feed_reset();
    const PlatformInit platformInit;
    // On false the fixed step is already set and the feed already reset; endGame undoes both,
    // which is why it must still follow.
    if (!platformInit.dataFound()) {
        return false;
    }
    // As the window's start does, on the context that is current.
    if (GraphicsSystem::instance_ != nullptr) {
        GraphicsSystem::instance_->startDisplay(SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    if (OsMessageHandler::instance_ != nullptr) {
        OsMessageHandler::instance_->initialise();
    }
    startPacing();
    if (GameSoundManager::instance_ != nullptr) {
        GameSoundManager::instance_->playMusic(GameSoundManager::TITLE_MUSIC, true);
    }
    return true;
}

// The loop stops at maxTurns turns, once maxRuns runs have ended (0 means no limit on runs), or
// when applicationLoop returns false. main passes WARM_UP_TURNS plus the turns asked for, with no
// run limit.
Result play(long maxTurns, int maxRuns, unsigned seed,
            const std::function<void(const ResourceSample&)>& onSample) {
    Result result;
    SoakPlayer player(seed);
    const auto sample = [&] {
        const ResourceSample taken = ResourceSample::take(result.turns, player.runsEnded());
        if (onSample) {
            onSample(taken);
        }
        return taken;
    };
    const auto start = std::chrono::steady_clock::now();
    while (result.turns < maxTurns && (maxRuns == 0 || player.runsEnded() < maxRuns)) {
        if (GameManager::instance_ != nullptr) {
            player.beforeTurn(*GameManager::instance_);
        }
        // The sample is taken in the turn the player reports a run ended, before that turn's frame
        // runs.
        if (player.runJustEnded()) {
            result.samples.push_back(sample());
        }
        if (!applicationLoop()) {
            break;
        }
        // A window's swap hands the frame to the driver; a pbuffer's does nothing, and
        // the commands of frames never drawn would pile up.
        glFinish();
        ++result.turns;
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.runs = player.runsEnded();
    // The end sample also goes to onSample, so the caller sees one more row than samples holds.
    result.end = sample();
    return result;
}

void endGame() {
    applicationShutdown();
    deregisterServices(JOBBER | ROCKET_SYSTEM);
    FixedFrameStep::set(false);
    tablet_feed_reset();
}

}  // namespace Soak
