/*
 * Prepares and clears the fixture for tests of the built game data. SetUp starts the graphics base
 * fixture, registers the material manager, reads files from the built archive, loads the game's
 * graphics, keeps each program in GAME_PROGRAMS order and loads one model per model folder.
 * TearDown undoes these steps in reverse.
 */
#include "tests/tools/GameDataFixture.h"

#include "core/file/FileBase.h"
#include "game/app/Services.h"
#include "graphics/material/MaterialManager.h"
#include "graphics/shader/ShaderManager.h"
#include "tests/core/file/TempDirectory.h"
#include "tests/support/BuiltArchive.h"
#include "tests/tools/GameGraphics.h"

using namespace orvo;

void GameDataTest::SetUp() {
    GraphicsTest::SetUp();
    // A fatal failure inside the base SetUp only returns from that function, so it has to be
    // checked here before going on.
    ASSERT_FALSE(HasFatalFailure());
    registerServices(MATERIAL_MANAGER);
    ASSERT_NE(MaterialManager::instance_, nullptr);
    FileBase::setRootPath(trellin_test::builtArchive().c_str());

    const std::string error = loadGameGraphics();
    ASSERT_TRUE(error.empty()) << error;
    for (const GameProgram& p : GAME_PROGRAMS) {
        programs_.push_back(ShaderManager::instance_->getShaderProgram(HashString(p.name)));
    }

    for (const GameModelFolder& folder : MODEL_FOLDERS) {
        std::unique_ptr<GameModel>& m = models_[folder.folder];
        m.reset(new GameModel());
        std::string failure;
        ASSERT_TRUE(m->load(folder, failure)) << failure;
    }
}

void GameDataTest::TearDown() {
    models_.clear();
    deregisterServices(MATERIAL_MANAGER);
    // File state is reset only after the models that read through it are gone.
    trellin_test::TempDirectory::resetFileState();
    GraphicsTest::TearDown();
}
