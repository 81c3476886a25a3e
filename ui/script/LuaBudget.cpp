#include "ui/script/LuaBudget.h"

#include "core/time/ScriptTimeLimit.h"

namespace orvo {

unsigned long LuaBudget::limit_ = LuaBudget::DEFAULT_LIMIT;
LuaBudget::Clock::duration LuaBudget::timeLimit_ = SCRIPT_TIME_LIMIT;
unsigned long LuaBudget::used_ = 0;
unsigned long LuaBudget::unclocked_ = 0;
LuaBudget::Clock::time_point LuaBudget::started_;
LuaBudget::Stop LuaBudget::stopped_ = LuaBudget::RUNNING;
int LuaBudget::depth_ = 0;

LuaBudget::Entry::Entry() {
    if (depth_++ == 0) {
        used_ = 0;
        unclocked_ = 0;
        stopped_ = RUNNING;
        started_ = Clock::now();
    }
}

void LuaBudget::attach(lua_State* state) { lua_sethook(state, &count, LUA_MASKCOUNT, INTERVAL); }

void LuaBudget::setTimeLimit(double seconds) {
    timeLimit_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

double LuaBudget::getTimeLimit() { return std::chrono::duration<double>(timeLimit_).count(); }

void LuaBudget::charge(lua_State* state, unsigned long instructions) {
    used_ += instructions;
    unclocked_ += instructions;
    if (stopped_ == RUNNING) {
        if (used_ > limit_) {
            stopped_ = OVER_LIMIT;
        } else if (unclocked_ >= INTERVAL) {
            // Small charges (a short match) add up to a reading of the clock.
            unclocked_ = 0;
            if (Clock::now() - started_ > timeLimit_) {
                stopped_ = OVER_TIME;
            }
        }
    }
    if (stopped_ != RUNNING) {
        stop(state);
    }
}

void LuaBudget::count(lua_State* state, lua_Debug*) {
    // The hook runs every hook-count instructions of this thread.
    charge(state, static_cast<unsigned long>(lua_gethookcount(state)));
    // A thread stopped by an earlier entry goes back to the usual interval.
    if (lua_gethookcount(state) != static_cast<int>(INTERVAL)) {
        attach(state);
    }
}

void LuaBudget::stop(lua_State* state) {
    // From now on every instruction of this thread fails: when a pcall in the script catches
    // the error, the next instruction of its caller raises it again.
    lua_sethook(state, &count, LUA_MASKCOUNT, 1);
    const bool overTime = stopped_ == OVER_TIME;
    luaL_error(state, "script stopped after running more than %f %s",
               overTime ? static_cast<lua_Number>(getTimeLimit()) : static_cast<lua_Number>(limit_),
               overTime ? "seconds" : "instructions");
}

}  // namespace orvo
