/*
 * Makes and deletes the game's services from two tables. CREATION pairs each Service bit with a
 * create and a remove function, in creation order; TEARDOWN lists the same bits in deletion order.
 * registerServices walks CREATION and creates every row whose bit is in the mask;
 * deregisterServices walks TEARDOWN and, for each bit in the mask, looks up its CREATION row to
 * call remove. Order therefore lives only in these tables: a new service needs a Service bit, a
 * CREATION row and a TEARDOWN entry.
 */
#include "game/app/Services.h"

#include "audio/AudioSystem.h"
#include "audio/SoundHandler.h"
#include "core/database/ComponentDatabase.h"
#include "core/database/EntityDatabase.h"
#include "core/locator/ServiceSingleton.h"
#include "core/message/MessageSystem.h"
#include "core/message/OsMessageHandler.h"
#include "core/strings/ZqStringTable.h"
#include "core/thread/Jobber.h"
#include "game/manager/GameManager.h"
#include "game/scene/SceneManager.h"
#include "game/sound/GameSoundManager.h"
#include "game/store/ProductStore.h"
#include "game/time/TimeManager.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/material/MaterialManager.h"
#include "graphics/shader/ShaderCache.h"
#include "graphics/shader/ShaderManager.h"
#include "graphics/texture/TextureManager.h"
#include "input/PeripheralSystem.h"
#include "ui/RocketSystem.h"
#include "ui/script/ScriptSystem.h"

using namespace orvo;

namespace {

// One service's bit with the functions that register it under its name and deregister it.
struct ServiceRow {
    Service service;
    void (*create)();
    void (*remove)();
};

// One instantiation per service type gives each row a plain function pointer for its remove slot.
template <class T>
void removeService() {
    Locator::deregisterService<T>();
}

// In creation order, each with its registered name.
const ServiceRow CREATION[] = {
    {PERIPHERAL_SYSTEM, [] { Locator::registerService<PeripheralSystem>("PeripheralSystem"); },
     removeService<PeripheralSystem>},
    {JOBBER, [] { Locator::registerService<Jobber>("Jobber"); }, removeService<Jobber>},
    {SHADER_CACHE, [] { Locator::registerService<ShaderCache>("ShaderCache"); },
     removeService<ShaderCache>},
    {SHADER_MANAGER,
     [] {
         // A null result from registration skips initialise instead of dereferencing it.
         if (ShaderManager* shaders = Locator::registerService<ShaderManager>("ShaderManager")) {
             shaders->initialise();
         }
     },
     removeService<ShaderManager>},
    {GRAPHICS_SYSTEM, [] { Locator::registerService<GraphicsSystem>("GraphicsSystem"); },
     removeService<GraphicsSystem>},
    {MATERIAL_MANAGER, [] { Locator::registerService<MaterialManager>("MaterialManager"); },
     removeService<MaterialManager>},
    {TEXTURE_MANAGER, [] { Locator::registerService<TextureManager>("TextureManager"); },
     removeService<TextureManager>},
    {MESSAGE_SYSTEM, [] { Locator::registerService<MessageSystem>("MessageSystem"); },
     removeService<MessageSystem>},
    {PRODUCT_STORE, [] { Locator::registerService<ProductStore>("ProductStore"); },
     removeService<ProductStore>},
    {AUDIO_SYSTEM, [] { Locator::registerService<AudioSystem>("AudioSystem"); },
     removeService<AudioSystem>},
    {SOUND_HANDLER, [] { Locator::registerService<SoundHandler>("SoundHandler"); },
     removeService<SoundHandler>},
    {ENTITY_DATABASE, [] { Locator::registerService<EntityDatabase>("EntityDatabase"); },
     removeService<EntityDatabase>},
    {COMPONENT_DATABASE, [] { Locator::registerService<ComponentDatabase>("ComponentDatabase"); },
     removeService<ComponentDatabase>},
    {SCRIPT_SYSTEM, [] { Locator::registerService<ScriptSystem>("ScriptSystem"); },
     removeService<ScriptSystem>},
    {STRING_TABLE, [] { Locator::registerService<ZqStringTable>("ZqStringTable"); },
     removeService<ZqStringTable>},
    {OS_MESSAGE_HANDLER, [] { Locator::registerService<OsMessageHandler>("OsMessageHandler"); },
     removeService<OsMessageHandler>},
    {ROCKET_SYSTEM, [] { Locator::registerService<RocketSystem>("RocketSystem"); },
     removeService<RocketSystem>},
    {GAME_MANAGER, [] { Locator::registerService<GameManager>("GameManager"); },
     removeService<GameManager>},
    {GAME_SOUND_MANAGER, [] { Locator::registerService<GameSoundManager>("GameSoundManager"); },
     removeService<GameSoundManager>},
    {TIME_MANAGER, [] { Locator::registerService<TimeManager>("TimeManager"); },
     removeService<TimeManager>},
    {SCENE_MANAGER, [] { Locator::registerService<SceneManager>("SceneManager"); },
     removeService<SceneManager>},
};

// The game's teardown order, then the two services it leaves.
const Service TEARDOWN[] = {
    PRODUCT_STORE,    GAME_MANAGER,       GAME_SOUND_MANAGER, SCENE_MANAGER,
    SCRIPT_SYSTEM,    TIME_MANAGER,       STRING_TABLE,       SOUND_HANDLER,
    AUDIO_SYSTEM,     OS_MESSAGE_HANDLER, COMPONENT_DATABASE, ENTITY_DATABASE,
    MATERIAL_MANAGER, GRAPHICS_SYSTEM,    SHADER_CACHE,       SHADER_MANAGER,
    TEXTURE_MANAGER,  MESSAGE_SYSTEM,     PERIPHERAL_SYSTEM,  ROCKET_SYSTEM,
    JOBBER,
};

// Both counts must equal the 21 bits of ALL_SERVICES; only the counts are checked, not that each
// bit appears once in each table.
static_assert(sizeof(CREATION) / sizeof(CREATION[0]) == 21, "one row per service");
static_assert(sizeof(TEARDOWN) / sizeof(TEARDOWN[0]) == 21, "every service is deleted in turn");

}  // namespace

// Creation follows CREATION's row order, not the mask:
// registerServices(SHADER_AND_TEXTURE_SERVICES) creates the shader cache, then the shader manager,
// then the texture manager.
void registerServices(uint32_t services) {
    for (const ServiceRow& row : CREATION) {
        if ((services & row.service) != 0) {
            row.create();
        }
    }
}

// The outer loop sets the order and the inner one finds the matching row. With
// SERVICES_DELETED_AT_EXIT the last deletions are MESSAGE_SYSTEM then PERIPHERAL_SYSTEM;
// ROCKET_SYSTEM and JOBBER are skipped because their bits are cleared.
void deregisterServices(uint32_t services) {
    for (Service service : TEARDOWN) {
        for (const ServiceRow& row : CREATION) {
            // A bit outside the mask leaves its row untouched, so a partial set deletes only what
            // it names.
            if (row.service == service && (services & service) != 0) {
                row.remove();
            }
        }
    }
}
