#pragma once

#include <string>

#include "game/manager/GameDataTables.h"

namespace trellin_test {

// The archive the data build made in the game's working folder (TRELLIN_RUN_FOLDER, which the
// including test target defines), under the name the game opens.
inline std::string builtArchive() {
    return std::string(TRELLIN_RUN_FOLDER "/") + GameDataTables::ARCHIVE_PATH;
}

}  // namespace trellin_test
