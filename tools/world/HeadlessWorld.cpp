/*
 * Builds the game world with no window, for tools. The constructor fixes the clock step, registers
 * the world services, and gives the graphics system either a real display or a null render target.
 * It then registers inputs, initialises the scene, marks the game manager as loaded and on the
 * title, loads its data and initialises sound. The destructor destroys the scene, deregisters the
 * services and resets the feed and the clock step. The accessors dereference the singletons
 * without checks, so they need the services registered.
 */
#include "tools/world/HeadlessWorld.h"

#include "core/memory/ZequinAllocation.h"
#include "game/app/Services.h"
#include "game/input/InputRegister.h"
#include "game/manager/GameManager.h"
#include "game/objects/ObjectManager.h"
#include "game/scene/SceneManager.h"
#include "game/sound/GameSoundManager.h"
#include "game/track/TileManager.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderTargetNull.h"
#include "lib/tablet/feed.h"
#include "platform/playbook/TimePlatformPlaybook.h"

using namespace orvo;

HeadlessWorld::HeadlessWorld(double frameStep, Drawing drawing) {
    // The clock is read twice a frame (its start and its end): each reading is half a frame.
    TimePlatformPlaybook::setFixedStep(frameStep * 0.5);
    tablet_feed_reset();

    registerServices(WORLD_SERVICES);
    GraphicsSystem* graphics = GraphicsSystem::instance_;
    if (graphics != nullptr && drawing == GL_TARGET) {
        graphics->startDisplay(WIDTH, HEIGHT);
    } else if (graphics != nullptr) {
        // Without GL drawing, frames render into a null target of the same size.
        RenderTargetNull* target =
            new (0, ZequinAllocation) RenderTargetNull("NULL", WIDTH, HEIGHT);
        // The allocation may yield null; then no target is set.
        if (target != nullptr) {
            graphics->setCurrentRenderTarget(boost::shared_ptr<RenderTarget>(target));
        }
    }

    InputRegister::registerInputs();
    SceneManager::instance_->initialise();
    GameManager& manager = *GameManager::instance_;
    // The manager is set as if its data were loaded and it sat on the title, before loadData runs;
    // startRun begins a run from there.
    manager.gameDataLoaded = true;
    manager.initialised = true;
    manager.onTitle = true;
    manager.gameRunning = false;
    manager.loadData();
    GameSoundManager::instance_->initialise();
}

HeadlessWorld::~HeadlessWorld() {
    // The scene is destroyed before the services that hold it are deregistered.
    if (SceneManager::instance_ != nullptr) {
        SceneManager::instance_->destroy();
    }
    deregisterServices(WORLD_SERVICES);
    tablet_feed_reset();
    TimePlatformPlaybook::setFixedStep(0.0);
}

void HeadlessWorld::startRun() { GameManager::instance_->startGame(); }

void HeadlessWorld::frame() { GameManager::instance_->update(); }

GameManager& HeadlessWorld::game() const { return *GameManager::instance_; }

SceneManager& HeadlessWorld::scene() const { return *SceneManager::instance_; }

TileManager& HeadlessWorld::tiles() const { return *SceneManager::instance_->getTileManager(); }

ObjectManager& HeadlessWorld::objects() const {
    return *SceneManager::instance_->getObjectManager();
}

AirCraft& HeadlessWorld::player() const { return *objects().getPlayerAirCraft(); }
