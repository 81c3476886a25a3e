/*
 * Checks that registerServices and deregisterServices make and delete exactly the services their
 * masks name, by sampling seven singleton instance pointers. Each case registers one mask, checks
 * the made flags against it, deregisters a second mask and compares what remains. It then removes
 * everything and expects nothing left, so each case starts empty.
 */
#include <gtest/gtest.h>

#include "core/thread/Jobber.h"
#include "game/app/Services.h"
#include "game/manager/GameManager.h"
#include "game/scene/SceneManager.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/shader/ShaderManager.h"
#include "ui/RocketSystem.h"
#include "ui/script/ScriptSystem.h"

namespace {

// Which of a few services of different kinds exist.
struct Present {
    // One flag per sampled singleton, set when its instance pointer is non-null.
    bool game, scene, graphics, shaders, scripts, ui, jobber;
    bool operator==(const Present& o) const {
        return game == o.game && scene == o.scene && graphics == o.graphics &&
               shaders == o.shaders && scripts == o.scripts && ui == o.ui && jobber == o.jobber;
    }
};

// Lets gtest print both sides when a Present comparison fails.
std::ostream& operator<<(std::ostream& out, const Present& p) {
    return out << "game " << p.game << ", scene " << p.scene << ", graphics " << p.graphics
               << ", shaders " << p.shaders << ", scripts " << p.scripts << ", ui " << p.ui
               << ", jobber " << p.jobber;
}

Present present() {
    return {GameManager::instance_ != nullptr,          SceneManager::instance_ != nullptr,
            orvo::GraphicsSystem::instance_ != nullptr, orvo::ShaderManager::instance_ != nullptr,
            orvo::ScriptSystem::instance_ != nullptr,   orvo::RocketSystem::instance_ != nullptr,
            orvo::Jobber::instance_ != nullptr};
}

// A set of services makes and deletes those and no others; the game's own end leaves the Jobber
// and the UI service, which only their own removal deletes.
TEST(ServicesTest, ASetMakesAndDeletesItsServicesOnly) {
    // made and deleted are service masks, and left is what should remain after the deletion. Empty
    // braces mean nothing remains.
    const struct {
        const char* what;
        uint32_t made;
        uint32_t deleted;
        Present left;
    } cases[] = {
        {"the world, then all of it", WORLD_SERVICES, WORLD_SERVICES, {}},
        {"the world without the scene",
         WORLD_SERVICES,
         WORLD_SERVICES & ~SCENE_MANAGER,
         {false, true, false, false, false, false, false}},
        {"shaders and textures", SHADER_AND_TEXTURE_SERVICES, SHADER_AND_TEXTURE_SERVICES, {}},
        {"the game, then its end",
         ALL_SERVICES,
         SERVICES_DELETED_AT_EXIT,
         {false, false, false, false, false, true, true}},
        {"the game, then its end and the two it leaves",
         ALL_SERVICES,
         SERVICES_DELETED_AT_EXIT | JOBBER | ROCKET_SYSTEM,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from nothing, because the previous case ended by removing all services.
        registerServices(c.made);
        const Present made = present();
        EXPECT_EQ(made.game, (c.made & GAME_MANAGER) != 0);
        EXPECT_EQ(made.graphics, (c.made & GRAPHICS_SYSTEM) != 0);
        EXPECT_EQ(made.shaders, (c.made & SHADER_MANAGER) != 0);
        EXPECT_EQ(made.scripts, (c.made & SCRIPT_SYSTEM) != 0);
        EXPECT_EQ(made.ui, (c.made & ROCKET_SYSTEM) != 0);
        deregisterServices(c.deleted);
        // Only the second case expects the scene alone to remain, and only the fourth expects the
        // UI service and the Jobber.
        EXPECT_EQ(present(), c.left);
        // A second removal finds them gone.
        deregisterServices(ALL_SERVICES);
        EXPECT_EQ(present(), Present{});
    }
}

}  // namespace
