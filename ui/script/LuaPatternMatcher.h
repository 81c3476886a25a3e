#pragma once

#include <cstddef>

#include <lua.hpp>

#include "ui/script/LuaBudget.h"

namespace orvo {

// Matches Lua patterns (those of the string library) in one subject, as the library does, but
// counting its work: every character class tried, balanced run scanned and back-reference
// compared is charged to the budget (LuaBudget), so that backtracking stops where the script's
// budget or time ends. A pattern ends at its first zero byte, as the library's do. Malformed
// patterns raise the library's errors.
class LuaPatternMatcher {
public:
    // How deep matches may nest. Each nested match is one pattern item further on: a repetition,
    // an option that matched, or the start or end of a capture (an option that did not match, a
    // character, a class, a set, a balance, a frontier or a back-reference go on in the same
    // call). So the depth, never the length or the text of a pattern, is what the C stack must
    // hold: a match and at most one helper a level, measured at 128 bytes in an optimised build
    // and 2 KiB in a sanitizer build, so 2 MiB at worst. Deeper matches fail as too complex;
    // later Lua versions stop at 200.
    static constexpr int MAX_DEPTH = 1000;

    LuaPatternMatcher(lua_State* state, const char* subject, std::size_t size);
    LuaPatternMatcher(const LuaPatternMatcher&) = delete;
    LuaPatternMatcher& operator=(const LuaPatternMatcher&) = delete;

    // The end of a match of the pattern at start (within the subject), or null. A match sets the
    // captures that the push functions read.
    const char* match(const char* start, const char* pattern);
    // Pushes every capture of the last match; with none, the whole match start..end unless start
    // is null. Returns how many were pushed.
    int pushCaptures(const char* start, const char* end);
    // Pushes capture index (from 0) of the last match; with none, index 0 is the whole match.
    void pushCapture(int index, const char* start, const char* end);
    // Charges the work done since the last charge.
    void charge();

    const char* subject() const { return subject_; }
    const char* subjectEnd() const { return end_; }

private:
    // Counts one nested match while it runs.
    class Nesting {
    public:
        explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& depth_;
    };

    struct Capture {
        const char* start;
        std::ptrdiff_t length;
    };

    const char* matchFrom(const char* s, const char* p);
    const char* maxExpand(const char* s, const char* p, const char* classEnd);
    const char* minExpand(const char* s, const char* p, const char* classEnd);
    const char* startCapture(const char* s, const char* p, std::ptrdiff_t what);
    const char* endCapture(const char* s, const char* p);
    const char* matchBalance(const char* s, const char* p);
    const char* matchFrontier(const char* s, const char* p, const char* last);
    const char* matchBackReference(const char* s, int digit);
    const char* endOfClass(const char* p);
    bool singleMatch(const char* s, const char* p, const char* classEnd);
    int captureToClose();
    // Work is charged in batches, each of which reads the clock.
    static constexpr unsigned long BATCH = LuaBudget::INTERVAL;

    void spend(std::size_t work) {
        work_ += work;
        if (work_ >= BATCH) {
            charge();
        }
    }

    lua_State* state_;
    const char* subject_;
    const char* end_;
    int level_;
    int depth_;
    Capture captures_[LUA_MAXCAPTURES];
    unsigned long work_;
};

}  // namespace orvo
