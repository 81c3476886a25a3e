/*
 * Checks the script service's string pattern functions against a stock Lua state, first with a
 * fixed list of expressions and then with random cases. chunkFor wraps each expression in pcall,
 * and show writes the outcome as text into a global named result, so values and errors compare as
 * plain strings. ours runs the chunk in a state made by the fixture; libraries runs it in a
 * luaL_newstate state opened with luaL_openlibs. SetUp loads the same setup, the show helpers and
 * collect, into both states. TearDown closes the stock state before the fixture deregisters the
 * service.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <random>
#include <string>

#include "tests/ui/script/LuaPatternComparison.h"
#include "tests/ui/script/LuaResultText.h"
#include "tests/ui/script/ScriptFixture.h"

using namespace orvo;

namespace {

// gmatch's results as text.
const char COLLECT[] =
    "function collect(iterator) "
    "  local all = {} "
    "  for a, b in iterator do all[#all + 1] = show(a, b) end "
    "  return table.concat(all, ', ') "
    "end";

// The same expressions in a state of the scripts and in one with Lua's own libraries.
class LuaPatternsTest : public trellin_test::ScriptFixture {
protected:
    // scriptState belongs to the service and is never closed here, while library is closed in
    // TearDown. If an ASSERT fails here, setup stops early, and TearDown's null check covers a
    // state that was never made.
    void SetUp() override {
        ScriptFixture::SetUp();
        const std::string setup = std::string(trellin_test::LUA_SHOW_RESULTS) + COLLECT;
        scriptState = stateWith(setup.c_str());
        library = luaL_newstate();
        ASSERT_NE(library, nullptr);
        luaL_openlibs(library);
        ASSERT_EQ(luaL_dostring(library, setup.c_str()), 0);
    }
    void TearDown() override {
        if (library != nullptr) {
            lua_close(library);
        }
        ScriptFixture::TearDown();
    }

    // "string.find('hello', 'l+')" becomes "result = show(pcall(function() return
    // string.find('hello', 'l+') end))", so a raised error turns into false plus its message
    // instead of failing the chunk.
    static std::string chunkFor(const char* expression) {
        return std::string("result = show(pcall(function() return ") + expression + " end))";
    }

    // pcall catches script errors, so callLua itself is expected to succeed. On failure the
    // captured log is printed.
    std::string ours(const char* expression) {
        EXPECT_TRUE(ScriptSystem::callLua(scriptState, chunkFor(expression).c_str())) << log;
        return global(scriptState, "result");
    }

    // A nonzero luaL_dostring result means the chunk itself failed, not the expression, because
    // the expression runs under pcall.
    std::string libraries(const char* expression) {
        EXPECT_EQ(luaL_dostring(library, chunkFor(expression).c_str()), 0);
        return global(library, "result");
    }

    lua_State* scriptState = nullptr;
    lua_State* library = nullptr;
};

}  // namespace

// Each expression covers one rule of Lua's pattern matching, argument coercion or error reporting.
// Both states must give the same text: the same values, the same number of results and the same
// error messages.
TEST_F(LuaPatternsTest, ResultsAndErrorsAreThoseOfLuasOwnFunctions) {
    const char* expressions[] = {
        // find: positions, plain text, captures, anchors.
        "string.find('hello world', 'o w')",
        "string.find('hello', 'l+')",
        "string.find('hello', 'l', -2)",
        "string.find('hello', 'l', -10)",
        "string.find('hello', 'l', 10)",
        "string.find('hello', '', 10)",
        "string.find('hello', '', 6)",
        "string.find('a.b', '.', 1, true)",
        "string.find('a.b', '.', 1, false)",
        "string.find('a+b', '+')",
        "string.find('a\\0b', '\\0')",
        "string.find('a\\0b', '%z')",
        "string.find('a\\0b', 'b\\0')",
        "string.find('ab', '(a)(b)')",
        "string.find('ab', '()a()')",
        "string.find('aaa', '^a')",
        "string.find('baa', '^a')",
        "string.find('x^y', 'x^y')",
        "string.find(12345, 34)",
        "string.find('abc', '')",
        "string.find('', '')",
        // match: classes, sets, repetitions, balances, frontiers, back-references.
        "string.match('key = value', '(%w+)%s*=%s*(%w+)')",
        "string.match('  x  ', '^%s*(.-)%s*$')",
        "string.match('hello', '()ll()')",
        "string.match('THE (quick) fox', '%((%a+)%)')",
        "string.match('f(a(b)c)d', '%b()')",
        "string.match('f(a(b)c', '%b()')",
        "string.match('xx', '%bxx')",
        "string.match('THE (quick) fox', '%f[%a]%a+', 5)",
        "string.match('the end', '%f[%z]')",
        "string.find('\\1x', '%f[\\1]')",
        "string.match('abab', '(ab)%1')",
        "string.match('abac', '(ab)%1')",
        "string.match('ab', '()%1')",
        "string.match('abc-', '[%a-]+')",
        "string.match('a-z', '[a%-z]+')",
        "string.match('x]y', '[]x]+')",
        "string.match('x^y', '[^^]+')",
        "string.match('b-', '[a-]+')",
        "string.match('09afG', '%x+')",
        "string.match('aB1 ', '%u%d')",
        "string.match('Ab1_ \\t', '%W+')",
        "string.match('abc', 'a-c')",
        "string.match('abc', 'a?b?c?d?')",
        "string.match('hello', '.-l')",
        "string.match('', '.*')",
        "string.match('abc', '(a(b)c)')",
        "string.match('\\1\\2x', '%c+')",
        "string.match('a.b', '%p')",
        "string.match('aaa', 'a-$')",
        "string.match('a$b', 'a$b')",
        "string.match('aaab', 'a*ab')",
        "string.match('aaab', 'a+$')",
        // Characters that repeat elsewhere do not inside sets or after '%', and options that
        // did not match do not nest.
        "string.find(string.rep('*', 201), string.rep('[*]', 201))",
        "string.find(string.rep('-', 300), string.rep('%-', 300))",
        "string.find('a?', string.rep('[+?]?', 300) .. 'a%?' .. string.rep('a*', 150))",
        "string.find(string.rep('a', 600), string.rep('a?', 600))",
        // gmatch and its old name: empty matches, captures, '^' as a character.
        "collect(string.gmatch('one two  three', '%a+'))",
        "collect(string.gmatch('abc', ''))",
        "collect(string.gmatch('k=v, a=b', '(%w+)=(%w+)'))",
        "collect(string.gmatch('^a^a', '^a'))",
        "collect(string.gmatch('abc', '()'))",
        "collect(string.gfind('ab', '.'))",
        // gsub: every kind of replacement, limits, anchors.
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('hello', '', '-')",
        "string.gsub('a b', '%s*', '-')",
        "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('abc', '%w', '%0%0')",
        "string.gsub('abc', '.', '%1')",
        "string.gsub('abc', 'b', '%%')",
        "string.gsub('abc', 'b', '%')",
        "string.gsub('abc', 'b', '%x')",
        "string.gsub('abc', '(b)', '%1%1', 1)",
        "string.gsub('aaa', 'a', 'b', 2)",
        "string.gsub('aaa', 'a', 'b', -1)",
        "string.gsub('aaa', '^a', 'b')",
        "string.gsub('abc', '%w', {a = 'x', c = false})",
        "string.gsub('abc', '%w', function(c) if c ~= 'b' then return c:upper() end end)",
        "string.gsub('abc', '(%w)()', function(c, p) return p end)",
        "string.gsub('abc', 'b', 12)",
        "string.gsub(1000, '0', 1.5)",
        // Errors.
        "string.find('a', '%')",
        "string.find('a', '[a')",
        "string.find('a', '[^')",
        "string.find('a', '[a%')",
        "string.find('a', '%b')",
        "string.find('a', '%ba')",
        "string.find('a', '%fa')",
        "string.find('a', '(a')",
        "string.match('a', 'a)')",
        "string.find('aa', '(a)%2')",
        "string.find('a', '%0')",
        "string.find('a', string.rep('()', 33))",
        "string.gsub('abc', '%w', '%2')",
        "string.gsub('abc', '%w', {a = true})",
        "string.gsub('abc', '%w', function() return {} end)",
        "string.gsub('abc', 'b')",
        "string.find('x', {})",
        "string.find('abc', 'b', 'x')",
        "string.match(nil, 'x')",
        "string.gmatch('x')",
    };
    for (const char* expression : expressions) {
        // The expression is printed with any mismatch, so one failing entry doesn't hide which one
        // it was.
        EXPECT_EQ(ours(expression), libraries(expression)) << expression;
    }
}

// Seed 35 makes the 4000 cases the same on every run. The loop stops after five differences so
// that one fault can't flood the output.
TEST_F(LuaPatternsTest, RandomCasesGiveWhatLuasOwnFunctionsGive) {
    trellin_test::LuaPatternComparison comparison(scriptState);
    // The log shows why the setup chunk failed in the scripts' state.
    ASSERT_TRUE(comparison.ready()) << log;
    std::mt19937 random(35);
    // Returns a uniform value from 0 to n - 1. n must be at least 1, which every call in
    // randomPatternCase and PatternWriter meets.
    const auto pick = [&random](unsigned n) {
        return std::uniform_int_distribution<unsigned>(0, n - 1)(random);
    };
    int differences = 0;
    for (int i = 0; i < 4000 && differences < 5; ++i) {
        const trellin_test::LuaPatternCase input = trellin_test::randomPatternCase(pick);
        const std::string difference = comparison.difference(input);
        if (!difference.empty()) {
            ++differences;
            // describe prints the case as the operation name and its quoted arguments, followed by
            // the two differing results.
            ADD_FAILURE() << trellin_test::LuaPatternComparison::describe(input) << "\n"
                          << difference;
        }
    }
}
