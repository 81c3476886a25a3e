/*
 * Checks the Lua libraries that scripts get: the base library has no file loaders, string patterns
 * have a bounded nesting depth, and pattern matching obeys the script budget. It also checks how
 * xpcall hands errors to its handler. The fixture's `expectValues` runs each case as a table
 * constructor, turns the values into text and checks that the expected text appears in it. Failing
 * runs go through `expectFailures`, and the log lines each test expects are declared before the
 * code that logs them.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <initializer_list>
#include <string>

#include "tests/core/file/TempDirectory.h"
#include "tests/support/LogCheck.h"
#include "tests/ui/script/ScriptFixture.h"
#include "ui/script/LuaPatternMatcher.h"
#include "ui/script/ScriptValueStore.h"

using namespace orvo;

namespace {

// Adds value checks on top of the shared script fixture.
class LuaLibrariesTest : public trellin_test::ScriptFixture {
protected:
    // `values` is a Lua expression list placed inside a table constructor, and `expected` is a
    // substring of the result.
    struct Case {
        const char* values;
        const char* expected;
    };

    // Each case's values, as text joined by spaces, hold its expected text.
    void expectValues(lua_State* state, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            // Multiple returns from the last expression spread into the table, so
            // "xpcall(function() return 1, 2 end, handler)" becomes {true, 1, 2} and then "true 1
            // 2".
            const std::string chunk = std::string("local r = {") + c.values +
                                      "} for i = 1, #r do r[i] = tostring(r[i]) end "
                                      "result = table.concat(r, ' ')";
            // ASSERT stops the remaining cases once one chunk fails to run.
            ASSERT_TRUE(ScriptSystem::callLua(state, chunk.c_str())) << log;
            // A substring check lets the expected text leave out a position prefix or any trailing
            // values.
            EXPECT_NE(global(state, "result").find(c.expected), std::string::npos)
                << c.values << ": " << global(state, "result");
        }
    }
};

// Joins `count` copies of `item`, so repeated("a*", 3) gives "a*a*a*".
std::string repeated(const char* item, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += item;
    }
    return text;
}

}  // namespace

TEST_F(LuaLibrariesTest, TheBaseLibraryReadsNoFiles) {
    // The chunk name in each message is the start of the call, cut short with "...".
    trellin_test::expectLog(
        "Lua Error: [string \"zqLuaCallGlobal('_G', 'dofile', '/tmp/trell...\"]:1: attempt to call "
        "a nil value");
    trellin_test::expectLog(
        "Lua Error: [string \"zqLuaCallGlobal('_G', 'loadfile', '/tmp/tre...\"]:1: attempt to call "
        "a nil value");
    trellin_test::TempDirectory dir;
    // `write` returns the file's path, which the calls below pass to the functions.
    const std::string outside = dir.write("outside.lua", "ran = 'outside the data'");
    // The main state as a configuration reaches it, and a named state with the libraries.
    ScriptValueStore config("x = 1", false);
    lua_State* full = stateWith("");
    for (const char* function : {"dofile", "loadfile"}) {
        log.clear();
        // When the call fails, the chunk stops before `reached = true`, so `reached` stays nil.
        const std::string call = std::string("zqLuaCallGlobal('_G', '") + function + "', '" +
                                 outside + "') reached = true";
        EXPECT_FALSE(ScriptSystem::callLua(config.state, call.c_str())) << function;
        EXPECT_TRUE(logged("attempt to call a nil value")) << function << ": " << log;
        EXPECT_EQ(global(config.state, "reached"), "nil");
        // `ran` being nil in the main state shows the outside file never ran there.
        EXPECT_EQ(global(ScriptSystem::mainState_, "ran"), "nil") << function;
    }
    // dofile, loadfile and newproxy must be nil, while loadstring and load still return functions.
    const char* check =
        "result = type(dofile) .. type(loadfile) .. type(newproxy) .. "
        "type(loadstring('return 1')) .. type(load(function() end))";
    for (lua_State* state : {ScriptSystem::mainState_, full}) {
        ASSERT_TRUE(ScriptSystem::callLua(state, check)) << log;
        EXPECT_EQ(global(state, "result"), "nilnilnilfunctionfunction");
    }
}

TEST_F(LuaLibrariesTest, MatchesNestedTooDeepForTheStackFailAsScriptErrors) {
    trellin_test::expectLog(
        "Lua Error: [string \"zqLuaCallGlobal('string', 'find', 'x', 'a*a...\"]:1: pattern too "
        "complex");
    // Each repetition item nests the matcher once more: this many overflow any C stack.
    const std::string deep = repeated("a*", 200000);
    const std::string fromConfig = "zqLuaCallGlobal('string', 'find', 'x', '" + deep + "')";
    ScriptValueStore config(fromConfig.c_str(), false);
    EXPECT_TRUE(logged("pattern too complex")) << log.substr(0, 200);

    lua_State* state = stateWith("");
    // Kept as a global so the chunks use it without putting 400000 characters into their source.
    lua_pushlstring(state, deep.data(), deep.size());
    lua_setglobal(state, "deep");
    // Exposing MAX_DEPTH lets the boundary cases follow whatever the bound is.
    lua_pushinteger(state, LuaPatternMatcher::MAX_DEPTH);
    lua_setglobal(state, "depth");
    // The cases mix over-deep patterns through every entry point with ordinary calls: a plain find
    // of `deep`, gsub and match with captures, and bad arguments. Together they show that the
    // depth check does not change normal results or argument errors.
    expectValues(
        state,
        {
            {"pcall(string.find, 'x', deep)", "false pattern too complex"},
            {"pcall(string.match, 'x', deep)", "false pattern too complex"},
            {"pcall(function() return ('x'):match(deep) end)", "pattern too complex"},
            {"pcall(function() for w in string.gmatch('x', deep) do end end)",
             "pattern too complex"},
            {"pcall(string.gsub, 'x', deep, '')", "false pattern too complex"},
            {"pcall(string.find, 'x', deep, 1, false)", "false pattern too complex"},
            {"string.find(deep, deep, 1, true)", "1 400000"},
            {"('a-b-c'):gsub('%-', '+')", "a+b+c 2"},
            {"string.match('key = 12', '(%w+) = (%d+)')", "key 12"},
            {"pcall(function() return string.find(nil, 'x') end)", "bad argument #1 to 'find'"},
            {"pcall(function() return string.gsub('x', {}) end)", "bad argument #2 to 'gsub'"},
            // The bound is the depth a match reaches, whatever nests it: the last match nests
            // one level below the last item.
            {"string.find('x', string.rep('a*', depth - 1))", "1 0"},
            {"pcall(string.find, 'x', string.rep('a*', depth))", "false pattern too complex"},
            {"string.find('x', string.rep('a-', depth - 1))", "1 0"},
            {"pcall(string.find, 'x', string.rep('a-', depth))", "false pattern too complex"},
            {"select(2, string.find(string.rep('a', depth), string.rep('a?', depth - 1))) == depth "
             "- 1",
             "true"},
            {"pcall(string.find, string.rep('a', depth), string.rep('a?', depth))",
             "false pattern too complex"},
            // Items that go on without nesting, however many.
            {"string.find('x', string.rep('a?', 200000))", "1 0"},
            {"string.find(string.rep('*', 5000), string.rep('[*]', 5000))", "1 5000"},
            {"string.find(string.rep('-', 5000), string.rep('%-', 5000))", "1 5000"},
            {"string.find('ab', string.rep('[a-z%-]', 2) .. string.rep('[?*+-]?', 5000))", "1 2"},
        });
}

// The budget must also reach time spent inside the C pattern matcher, not just Lua instructions.
TEST_F(LuaLibrariesTest, PatternMatchingStopsWithTheScriptsBudget) {
    // Under the usual budget, whichever of its limits comes first.
    const std::string stopped =
        R"(Lua Error: (\[string ".*"\]:1: )?script stopped after running more than (10000000 instructions|1 seconds))";
    // The subject has no 'b', so every way of splitting the 24 'a's among the 12 'a*' items is
    // tried at each start before failing, and that count grows combinatorially.
    lua_State* state = stateWith(
        "subject = string.rep('a', 24) "
        "pattern = string.rep('a*', 12) .. 'b'");
    // Each chunk must fail and log a line matching `stopped`.
    expectFailures(state,
                   {
                       // Backtracking through every split of the subject.
                       "string.find(subject, pattern)",
                       "pcall(string.match, subject, pattern) x = 1",
                       "for w in string.gmatch(subject, pattern) do end",
                       "string.gsub(subject, pattern, '')",
                       "string.gsub(subject, '.', function() string.find(subject, pattern) end)",
                       // No backtracking, but long runs tried at every start.
                       "string.find(string.rep('(', 1e5), '%b()')",
                       "string.find(string.rep('x', 1e4), '[' .. string.rep('a', 1e5) .. ']')",
                   },
                   "script stopped after running more than", stopped);
}

TEST_F(LuaLibrariesTest, XpcallHandsTheErrorToItsHandler) {
    // The handler prefixes the message, which shows that its return value replaces the error.
    lua_State* state = stateWith("function handler(message) return 'handled: ' .. message end");
    // A handler that raises an error itself gives "error in error handling", and xpcall without a
    // handler is a bad-argument error.
    expectValues(
        state, {
                   {"xpcall(function() return 1, 2 end, handler)", "true 1 2"},
                   {"xpcall(function() error('failed', 0) end, handler)", "false handled: failed"},
                   {"xpcall(function() error('failed', 0) end, function() error('again') end)",
                    "false error in error handling"},
                   {"xpcall(error, tostring)", "false nil"},
                   {"pcall(function() return xpcall(print) end)", "bad argument #2 to 'xpcall'"},
               });
}
