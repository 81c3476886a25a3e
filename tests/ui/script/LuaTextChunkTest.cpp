/*
 * Checks that a chunk beginning with Lua's binary signature is refused by every way of loading:
 * from a file, through callLua, by ScriptValueStore, and from scripts through loadstring, load
 * with a reader, and zqLuaCallGlobal. It also checks that text chunks still load, including text
 * supplied piece by piece through a reader. The global ran stays nil throughout, which shows the
 * dumped function never executed.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "core/file/FileBase.h"
#include "tests/core/file/TempDirectory.h"
#include "tests/support/LogCheck.h"
#include "tests/ui/script/ScriptFixture.h"
#include "ui/script/LuaTextChunk.h"
#include "ui/script/ScriptValueStore.h"

using namespace orvo;

namespace {

// The fixture is reused unchanged; the alias only gives the tests their own name.
typedef trellin_test::ScriptFixture LuaTextChunkTest;

}  // namespace

TEST_F(LuaTextChunkTest, PrecompiledChunksAreRefusedByEveryLoad) {
    const char refused[] = "Lua Error: precompiled chunks are not accepted";
    // A genuine precompiled chunk, as a crafted one would start.
    lua_State* state = stateWith("code = string.dump(function() ran = true end)");
    lua_getglobal(state, "code");
    std::size_t size = 0;
    // Read with its length because dumped code can contain NUL bytes.
    const char* bytes = lua_tolstring(state, -1, &size);
    const std::string code(bytes, size);
    lua_pop(state, 1);
    // Compares only the first four bytes against LUA_SIGNATURE, confirming the test really holds
    // binary code.
    ASSERT_EQ(code.compare(0, 4, LUA_SIGNATURE), 0);

    trellin_test::TempDirectory dir;
    dir.write("scripts/compiled.lua", code);
    // The temporary folder becomes the root, so the relative path in loadScript and
    // ScriptValueStore resolves there.
    FileBase::setRootPath(dir.path().c_str());
    // Each of the three loads below logs the refusal once, so it is declared once before each.
    trellin_test::expectLog(refused);
    EXPECT_FALSE(ScriptSystem::loadScript(state, "scripts/compiled.lua"));
    trellin_test::expectLog(refused);
    // c_str passes the code as a C string that ends at its first NUL byte. That prefix still
    // begins with the signature.
    EXPECT_FALSE(ScriptSystem::callLua(state, code.c_str()));
    trellin_test::expectLog(refused);
    ScriptValueStore config("scripts/compiled.lua", true);
    EXPECT_EQ(global(config.state, "ran"), "nil");

    const char* scriptLoads[] = {
        "return loadstring(code)",
        "return loadstring(code, 'named')",
        "local done return load(function() if not done then done = true return code end end)",
        // The signature alone decides, even split over the reader's pieces.
        "local n = 0 return load(function() n = n + 1 return code:sub(n, n) end)",
        "return zqLuaCallGlobal('_G', 'loadstring', code)",
    };
    // Every way of loading must return nil plus a message containing REFUSED, rather than a
    // function.
    for (const char* load : scriptLoads) {
        const std::string chunk = std::string("local f, message = (function() ") + load +
                                  " end)() result = type(f) .. ' ' .. tostring(message)";
        ASSERT_TRUE(ScriptSystem::callLua(state, chunk.c_str())) << log;
        EXPECT_EQ(global(state, "result").find("nil "), 0u) << load;
        EXPECT_NE(global(state, "result").find(LuaTextChunk::REFUSED), std::string::npos) << load;
    }
    EXPECT_TRUE(logged(LuaTextChunk::REFUSED)) << log;
    EXPECT_EQ(global(state, "ran"), "nil");

    // Text still loads by every way, also piece by piece.
    ASSERT_TRUE(ScriptSystem::callLua(
        state,
        "local pieces = {'result ', '= ', 'loadstring(\"return 4\")() ', '.. \"2\"'} "
        "local n = 0 "
        "load(function() n = n + 1 return pieces[n] end)()"));
    // The pieces join into result = loadstring("return 4")() .. "2", and 4 .. "2" gives "42".
    EXPECT_EQ(global(state, "result"), "42");
    // A reader that returns a table instead of a string must make load return an error message,
    // not raise.
    const char* message = "local f, e = load(function() return {} end) return e";
    ASSERT_TRUE(ScriptSystem::callLua(
        state, (std::string("result = (function() ") + message + " end)()").c_str()));
    EXPECT_NE(global(state, "result").find("reader function must return a string"),
              std::string::npos);
}
