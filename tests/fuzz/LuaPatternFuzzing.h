#pragma once

#include "core/log/Logger.h"
#include "core/log/LoggerOutputFunctor.h"
#include "tests/ui/script/LuaPatternComparison.h"
#include "ui/script/LuaBudget.h"
#include "ui/script/ScriptSystem.h"

namespace lua_fuzz {

class NoOutput : public orvo::LoggerOutputFunctor {
public:
    void operator()(const char*) const override {}
};

// The scripts' pattern functions beside Lua's own, for the whole run; null when they cannot be
// set up. Backtracking is cut short by a small instruction budget; what finishes within it
// finishes in Lua's own matcher too, which explores the same steps.
inline trellin_test::LuaPatternComparison* fuzzingComparison() {
    static trellin_test::LuaPatternComparison* comparison = [] {
        orvo::ZqLog.setOutputFunctor(new NoOutput());
        orvo::LuaBudget::setLimit(200000);
        orvo::ScriptSystem* scripts =
            orvo::Locator::registerService<orvo::ScriptSystem>("ScriptSystem");
        lua_State* state = scripts == nullptr ? nullptr : scripts->createLuaState("patterns", true);
        return state == nullptr ? nullptr : new trellin_test::LuaPatternComparison(state);
    }();
    return comparison != nullptr && comparison->ready() ? comparison : nullptr;
}

}  // namespace lua_fuzz
