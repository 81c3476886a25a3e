#pragma once

#include <functional>
#include <string>

#include <lua.hpp>

namespace trellin_test {

// One call of a string pattern function: operation 0 find, 1 plain find, 2 match, 3 gmatch,
// 4 gfind, 5 gsub with the replacement text, 6 with a table, 7 with a function. number is the
// start of find and match, and the most replacements of gsub (0: none given).
struct LuaPatternCase {
    int operation;
    int number;
    std::string subject;
    std::string pattern;
    std::string replacement;
};

constexpr int LUA_PATTERN_OPERATIONS = 8;

// A small random case: a short subject over a few characters, and a pattern built of every kind
// of item (classes, sets, anchors, repetitions, captures, back-references, balances, frontiers),
// now and then a malformed one. pick(n) gives a number below n.
LuaPatternCase randomPatternCase(const std::function<unsigned(unsigned)>& pick);

// The scripts' pattern functions beside Lua's own: a state of the script service and a state of
// its own with the stock libraries, in the same process.
class LuaPatternComparison {
public:
    // scripts is a state of the script service with its libraries.
    explicit LuaPatternComparison(lua_State* scripts);
    ~LuaPatternComparison();
    LuaPatternComparison(const LuaPatternComparison&) = delete;
    LuaPatternComparison& operator=(const LuaPatternComparison&) = delete;

    bool ready() const { return ready_; }
    // Empty when both give the same values or errors, or when the scripts' functions were
    // stopped by their budget or refused a pattern as too complex (no answer to compare); else
    // both results.
    std::string difference(const LuaPatternCase& input);
    // The case as a Lua call, to show where it differs.
    static std::string describe(const LuaPatternCase& input);

private:
    lua_State* scripts_;
    lua_State* library_;
    bool ready_;
};

}  // namespace trellin_test
