#pragma once

#include <cstdint>

// The game's services, one bit each, named in the game's creation order. A set of them lets a
// program that needs only some (the world driver, the soak, benches, test fixtures) make and
// delete them as the game does, in the game's order.
enum Service : uint32_t {
    PERIPHERAL_SYSTEM = 1u << 0,
    JOBBER = 1u << 1,
    SHADER_CACHE = 1u << 2,
    SHADER_MANAGER = 1u << 3,
    GRAPHICS_SYSTEM = 1u << 4,
    MATERIAL_MANAGER = 1u << 5,
    TEXTURE_MANAGER = 1u << 6,
    MESSAGE_SYSTEM = 1u << 7,
    PRODUCT_STORE = 1u << 8,
    AUDIO_SYSTEM = 1u << 9,
    SOUND_HANDLER = 1u << 10,
    ENTITY_DATABASE = 1u << 11,
    COMPONENT_DATABASE = 1u << 12,
    SCRIPT_SYSTEM = 1u << 13,
    STRING_TABLE = 1u << 14,
    OS_MESSAGE_HANDLER = 1u << 15,
    ROCKET_SYSTEM = 1u << 16,
    GAME_MANAGER = 1u << 17,
    GAME_SOUND_MANAGER = 1u << 18,
    TIME_MANAGER = 1u << 19,
    SCENE_MANAGER = 1u << 20,
};

inline constexpr uint32_t ALL_SERVICES = (1u << 21) - 1;
// What the game deletes at its end: the Jobber, whose threads are never stopped, and the UI
// service, shut down before, stay.
inline constexpr uint32_t SERVICES_DELETED_AT_EXIT = ALL_SERVICES & ~(JOBBER | ROCKET_SYSTEM);
// The shader programs and the textures, which draw through the graphics service.
inline constexpr uint32_t SHADER_AND_TEXTURE_SERVICES =
    SHADER_CACHE | SHADER_MANAGER | TEXTURE_MANAGER;
// The world of a run without pages, scripts or data: input, graphics, sound and the game's own.
inline constexpr uint32_t WORLD_SERVICES = PERIPHERAL_SYSTEM | GRAPHICS_SYSTEM | MATERIAL_MANAGER |
                                           AUDIO_SYSTEM | SOUND_HANDLER | GAME_MANAGER |
                                           GAME_SOUND_MANAGER | TIME_MANAGER | SCENE_MANAGER;

// Creates the services of the set in the game's order (the shader manager initialised at once);
// a service already present is kept.
void registerServices(uint32_t services = ALL_SERVICES);
// Deletes the services of the set in the game's teardown order, the Jobber and the UI service
// (which the game never deletes) last. Services already gone are skipped.
void deregisterServices(uint32_t services = SERVICES_DELETED_AT_EXIT);
