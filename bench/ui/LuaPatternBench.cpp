// The scripts' pattern functions (find, match, gmatch, gsub) beside stock Lua 5.1's on ordinary
// patterns over a configuration-sized text: each case once through a state of the script service
// and once through a state with Lua's own string library, called from C as a script would.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include "core/locator/ServiceSingleton.h"
#include "ui/script/LuaBudget.h"
#include "ui/script/ScriptSystem.h"

using namespace orvo;

namespace {

const char SUBJECT[] =
    "width = 1024, height = 600, title = 'Trellin', fullscreen = true, music = 0.8, "
    "effects = 0.6, pakName = 'trellin.pak', language = en_GB";

struct Case {
    const char* name;
    const char* function;
    const char* pattern;
    // The replacement of gsub, or null.
    const char* replacement;
};

const Case CASES[] = {
    {"find plain", "find", "pakName", nullptr},
    {"find class", "find", "%d+%.%d+", nullptr},
    {"find anchored miss", "find", "^%s*%[", nullptr},
    {"match captures", "match", "pakName%s*=%s*'([^']*)'", nullptr},
    {"match trim", "match", "^%s*(.-)%s*$", nullptr},
    {"match frontier", "match", "%f[%a]language%f[%A]", nullptr},
    {"gmatch pairs", "gmatch", "(%w+)%s*=%s*([^,]+)", nullptr},
    {"gmatch words", "gmatch", "%a+", nullptr},
    {"gsub spaces", "gsub", "%s+", " "},
    {"gsub captures", "gsub", "(%w+) = ", "%1="},
    {"gsub balanced", "gsub", "%b''", "?"},
};

// Calls string[function] with its arguments until the case is done.
void callCase(lua_State* state, const Case& c) {
    const int base = lua_gettop(state);
    lua_getglobal(state, "string");
    lua_getfield(state, -1, c.function);
    lua_pushstring(state, SUBJECT);
    lua_pushstring(state, c.pattern);
    int arguments = 2;
    if (c.replacement != nullptr) {
        lua_pushstring(state, c.replacement);
        ++arguments;
    }
    lua_call(state, arguments, 1);
    if (lua_isfunction(state, -1)) {
        // gmatch: every match.
        for (;;) {
            lua_pushvalue(state, -1);
            lua_call(state, 0, 1);
            const bool done = lua_isnil(state, -1);
            lua_pop(state, 1);
            if (done) {
                break;
            }
        }
    }
    lua_settop(state, base);
}

struct States {
    States() {
        ScriptSystem* service = Locator::registerService<ScriptSystem>("ScriptSystem");
        // One long entry for the whole run: the budget is counted, but not spent.
        LuaBudget::setLimit(~0UL);
        LuaBudget::setTimeLimit(1e9);
        scripts = service == nullptr ? nullptr : service->createLuaState("bench", true);
        stock = luaL_newstate();
        luaL_openlibs(stock);
    }
    ~States() {
        lua_close(stock);
        Locator::deregisterService<ScriptSystem>();
    }
    lua_State* scripts;
    lua_State* stock;
};

void bmPattern(benchmark::State& state, const Case& c, bool ours) {
    static States states;
    lua_State* lua = ours ? states.scripts : states.stock;
    if (lua == nullptr) {
        state.SkipWithError("no script service");
        return;
    }
    const LuaBudget::Entry entry;
    for (auto _ : state) {
        callCase(lua, c);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const Case& c : CASES) {
        benchmark::RegisterBenchmark((std::string(c.name) + "/stock").c_str(), bmPattern, c, false);
        benchmark::RegisterBenchmark((std::string(c.name) + "/scripts").c_str(), bmPattern, c,
                                     true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
