#pragma once

#include <chrono>

namespace orvo {

// How long the engine lets page and configuration scripts (Tcl and Lua alike) hold up the thread
// that runs them before they are stopped: a frame that takes longer is a frozen game to the player.
constexpr std::chrono::milliseconds SCRIPT_TIME_LIMIT{1000};

}  // namespace orvo
