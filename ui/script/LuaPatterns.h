#pragma once

#include <lua.hpp>

namespace orvo {

// The string library's pattern functions (find, match, gmatch, its old name gfind, and gsub)
// with the same results and errors, matched by LuaPatternMatcher so that their work counts
// against the script's budget. Matches that nest deeper than LuaPatternMatcher::MAX_DEPTH fail
// as too complex; a plain find searches in linear time.
class LuaPatterns {
public:
    // Replaces the pattern functions of the string table on top of the stack.
    static void replace(lua_State* state);
};

}  // namespace orvo
