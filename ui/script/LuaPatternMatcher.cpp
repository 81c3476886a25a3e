/*
 * Matches Lua patterns against one subject while counting the work done. match resets the capture
 * level and nesting depth, then calls matchFrom. matchFrom walks the pattern one item at a time:
 * it recurses for repetitions, options that matched and capture boundaries, and hands balances,
 * frontiers and back-references to helpers. Class tests, scanned runs and compared back-references
 * add to work_ through spend, which passes each full batch to LuaBudget::charge, so a runaway
 * backtrack raises the budget error from inside the match. Captures sit in captures_ up to level_;
 * the push functions read them after a match, and the next match resets them. Nesting keeps depth_
 * equal to the current recursion depth, which is checked against MAX_DEPTH.
 */
#include "ui/script/LuaPatternMatcher.h"

#include <cctype>
#include <cstring>

#include "ui/script/LuaBudget.h"

namespace orvo {

namespace {

constexpr char ESCAPE = '%';
// UNFINISHED marks a capture that is open but not yet closed. POSITION marks an empty "()"
// capture, which yields a subject index instead of text. Both are negative, so neither can equal a
// real length.
constexpr std::ptrdiff_t UNFINISHED = -1;
constexpr std::ptrdiff_t POSITION = -2;

// Going through unsigned char turns bytes above 127 into 128..255 instead of negative ints, which
// the <cctype> calls and the range comparisons need.
int byte(char c) { return static_cast<unsigned char>(c); }

// %a, %d, ... (upper case: the complement); any other character stands for itself. Class names
// are ASCII letters, folded here without a call per character.
bool matchClass(int c, int name) {
    const bool lower = name >= 'a' && name <= 'z';
    const bool upper = name >= 'A' && name <= 'Z';
    bool in = false;
    // Upper case is folded first. For example, 'D' runs isdigit, and the result is negated at the
    // return because lower is false. A name outside the switch, such as '.', returns early, so
    // "%." matches only '.'.
    switch (upper ? name - 'A' + 'a' : name) {
        case 'a':
            in = std::isalpha(c);
            break;
        case 'c':
            in = std::iscntrl(c);
            break;
        case 'd':
            in = std::isdigit(c);
            break;
        case 'l':
            in = std::islower(c);
            break;
        case 'p':
            in = std::ispunct(c);
            break;
        case 's':
            in = std::isspace(c);
            break;
        case 'u':
            in = std::isupper(c);
            break;
        case 'w':
            in = std::isalnum(c);
            break;
        case 'x':
            in = std::isxdigit(c);
            break;
        case 'z':
            in = c == 0;
            break;
        default:
            return name == c;
    }
    return lower ? in : !in;
}

// A set [...] from p (its '[') to last (its ']').
bool matchSet(int c, const char* p, const char* last) {
    bool in = true;
    // With '^', in starts false: any hit returns false, and running off the end returns true.
    if (*(p + 1) == '^') {
        in = false;
        ++p;
    }
    while (++p < last) {
        if (*p == ESCAPE) {
            ++p;
            if (matchClass(c, byte(*p))) {
                return in;
            }
        } else if (*(p + 1) == '-' && p + 2 < last) {
            p += 2;
            if (byte(*(p - 2)) <= c && c <= byte(*p)) {
                return in;
            }
        } else if (byte(*p) == c) {
            return in;
        }
    }
    return !in;
}

}  // namespace

LuaPatternMatcher::LuaPatternMatcher(lua_State* state, const char* subject, std::size_t size)
    : state_(state),
      subject_(subject),
      end_(subject + size),
      level_(0),
      depth_(0),
      captures_(),
      work_(0) {}

const char* LuaPatternMatcher::match(const char* start, const char* pattern) {
    // Both counters are reset so that the matcher can be tried at successive start positions
    // without captures left over from a failed attempt.
    level_ = 0;
    depth_ = 0;
    return matchFrom(start, pattern);
}

void LuaPatternMatcher::charge() {
    // work_ is cleared before the charge, since LuaBudget::charge may raise the script's error and
    // not return.
    const unsigned long work = work_;
    work_ = 0;
    LuaBudget::charge(state_, work);
}

const char* LuaPatternMatcher::matchFrom(const char* s, const char* p) {
    // The check comes before Nesting is built, so depth_ never goes past MAX_DEPTH; luaL_error
    // does not return.
    if (depth_ == MAX_DEPTH) {
        luaL_error(state_, "pattern too complex");
    }
    const Nesting nesting(depth_);
    for (;;) {
        // Each pattern step costs one unit, so even a pattern that tests no classes counts against
        // the budget.
        spend(1);
        switch (*p) {
            case '\0':
                return s;
            case '(':
                // "()" is a position capture, so the item after it begins at p + 2.
                if (*(p + 1) == ')') {
                    return startCapture(s, p + 2, POSITION);
                }
                return startCapture(s, p + 1, UNFINISHED);
            case ')':
                return endCapture(s, p + 1);
            case '$':
                // '$' anchors only as the last pattern character; anywhere else it falls through
                // and is matched as a literal.
                if (*(p + 1) == '\0') {
                    return s == end_ ? s : nullptr;
                }
                break;
            case ESCAPE:
                if (*(p + 1) == 'b') {
                    s = matchBalance(s, p + 2);
                    // "%bxy" takes four pattern characters; matchBalance has already raised an
                    // error if x or y is missing.
                    p += 4;
                } else if (*(p + 1) == 'f') {
                    p += 2;
                    if (*p != '[') {
                        luaL_error(state_, "missing '[' after '%%f' in pattern");
                    }
                    const char* classEnd = endOfClass(p);
                    // endOfClass returns the position past ']', so classEnd - 1 is the ']' that
                    // matchSet takes as last.
                    s = matchFrontier(s, p, classEnd - 1);
                    p = classEnd;
                } else if (std::isdigit(byte(*(p + 1)))) {
                    s = matchBackReference(s, byte(*(p + 1)));
                    p += 2;
                } else {
                    break;
                }
                // A helper that fails returns null. On success, s has moved on and matching
                // continues in this call without recursing.
                if (s == nullptr) {
                    return nullptr;
                }
                continue;
            default:
                break;
        }
        // A single character class, maybe repeated.
        const char* classEnd = endOfClass(p);
        // matched is false at the subject's end, yet '?', '*' and '-' can still succeed with zero
        // repetitions.
        const bool matched = s < end_ && singleMatch(s, p, classEnd);
        switch (*classEnd) {
            case '?':
                if (matched) {
                    // The option is tried with the character first. If the rest fails, this frame
                    // goes on without it.
                    const char* end = matchFrom(s + 1, classEnd + 1);
                    if (end != nullptr) {
                        return end;
                    }
                }
                p = classEnd + 1;
                continue;
            case '*':
                return maxExpand(s, p, classEnd);
            case '+':
                // '+' consumes its one required character, and maxExpand treats the rest as '*'.
                return matched ? maxExpand(s + 1, p, classEnd) : nullptr;
            case '-':
                return minExpand(s, p, classEnd);
            default:
                if (!matched) {
                    return nullptr;
                }
                ++s;
                p = classEnd;
                continue;
        }
    }
}

const char* LuaPatternMatcher::maxExpand(const char* s, const char* p, const char* classEnd) {
    std::ptrdiff_t count = 0;
    // For example, "a*" on "aaab" stops with count 3, and the rest of the pattern is then tried at
    // offsets 3, 2, 1 and 0.
    while (s + count < end_ && singleMatch(s + count, p, classEnd)) {
        ++count;
    }
    // The longest run first, then shorter ones.
    for (; count >= 0; --count) {
        const char* end = matchFrom(s + count, classEnd + 1);
        if (end != nullptr) {
            return end;
        }
    }
    return nullptr;
}

const char* LuaPatternMatcher::minExpand(const char* s, const char* p, const char* classEnd) {
    for (;;) {
        // The rest of the pattern is tried first with no repetitions, and one more character is
        // consumed after each failure.
        const char* end = matchFrom(s, classEnd + 1);
        if (end != nullptr) {
            return end;
        }
        if (s < end_ && singleMatch(s, p, classEnd)) {
            ++s;
        } else {
            return nullptr;
        }
    }
}

const char* LuaPatternMatcher::startCapture(const char* s, const char* p, std::ptrdiff_t what) {
    if (level_ >= LUA_MAXCAPTURES) {
        luaL_error(state_, "too many captures");
    }
    captures_[level_].start = s;
    captures_[level_].length = what;
    ++level_;
    const char* end = matchFrom(s, p);
    // On failure the slot is given back, so a retry through another path reuses it.
    if (end == nullptr) {
        --level_;
    }
    return end;
}

const char* LuaPatternMatcher::endCapture(const char* s, const char* p) {
    // The innermost open capture gets its length. For example, a capture starting at offset 2 and
    // closed at offset 5 gets length 3. If the rest fails, the capture is reopened so backtracking
    // can close it elsewhere.
    Capture& capture = captures_[captureToClose()];
    capture.length = s - capture.start;
    const char* end = matchFrom(s, p);
    if (end == nullptr) {
        capture.length = UNFINISHED;
    }
    return end;
}

int LuaPatternMatcher::captureToClose() {
    for (int level = level_ - 1; level >= 0; --level) {
        if (captures_[level].length == UNFINISHED) {
            return level;
        }
    }
    // luaL_error never returns; the return only satisfies the int signature.
    return luaL_error(state_, "invalid pattern capture");
}

// %bxy: a run from x to its balancing y.
const char* LuaPatternMatcher::matchBalance(const char* s, const char* p) {
    if (*p == '\0' || *(p + 1) == '\0') {
        luaL_error(state_, "unbalanced pattern");
    }
    if (s >= end_ || *s != *p) {
        return nullptr;
    }
    const char open = *p;
    const char close = *(p + 1);
    const char* start = s;
    int depth = 1;
    // For example, "%b()" on "(a(b))c": depth goes 1, 2, 1, 0, and the call returns the position
    // of 'c'.
    while (++s < end_) {
        if (*s == close) {
            if (--depth == 0) {
                spend(static_cast<std::size_t>(s - start));
                return s + 1;
            }
        } else if (*s == open) {
            ++depth;
        }
    }
    // The scanned length is charged even when the run never closes.
    spend(static_cast<std::size_t>(s - start));
    return nullptr;
}

// %f[set] (p to last): where the character before s is not in the set and the one at s is (the
// subject's ends counting as zero bytes).
const char* LuaPatternMatcher::matchFrontier(const char* s, const char* p, const char* last) {
    // The set is charged twice because matchSet may scan it for both the previous and the current
    // character.
    spend(2 * static_cast<std::size_t>(last - p));
    // For example, "%f[%w]" matches at the start of "hi", since byte 0 is not alphanumeric and 'h'
    // is.
    const int previous = s == subject_ ? 0 : byte(*(s - 1));
    const int current = s < end_ ? byte(*s) : 0;
    if (matchSet(previous, p, last) || !matchSet(current, p, last)) {
        return nullptr;
    }
    return s;
}

// %1 to %9: the text of an earlier capture again.
const char* LuaPatternMatcher::matchBackReference(const char* s, int digit) {
    const int index = digit - '1';
    // Digits '1' to '9' become indexes 0 to 8; '0' gives -1 and is rejected.
    if (index < 0 || index >= level_ || captures_[index].length == UNFINISHED) {
        luaL_error(state_, "invalid capture index");
    }
    // A position capture has no text: its length, seen as a size, fits nowhere.
    const std::size_t length = static_cast<std::size_t>(captures_[index].length);
    // The remaining length is checked first so that memcmp never reads past end_.
    if (static_cast<std::size_t>(end_ - s) < length) {
        return nullptr;
    }
    spend(length);
    return std::memcmp(captures_[index].start, s, length) == 0 ? s + length : nullptr;
}

// Past the class at p: a character, %x or a set.
const char* LuaPatternMatcher::endOfClass(const char* p) {
    switch (*p++) {
        case ESCAPE:
            if (*p == '\0') {
                luaL_error(state_, "malformed pattern (ends with '%%')");
            }
            return p + 1;
        case '[':
            if (*p == '^') {
                ++p;
            }
            // The first character is in the set even when it is ']'.
            do {
                if (*p == '\0') {
                    luaL_error(state_, "malformed pattern (missing ']')");
                }
                // An escape skips the next character, so "%]" does not end the set.
                if (*(p++) == ESCAPE && *p != '\0') {
                    ++p;
                }
            } while (*p != ']');
            return p + 1;
        default:
            return p;
    }
}

bool LuaPatternMatcher::singleMatch(const char* s, const char* p, const char* classEnd) {
    // The cost is the class's length in the pattern: 1 for "a", 2 for "%d", 5 for "[abc]".
    spend(static_cast<std::size_t>(classEnd - p));
    const int c = byte(*s);
    switch (*p) {
        case '.':
            return true;
        case ESCAPE:
            return matchClass(c, byte(*(p + 1)));
        case '[':
            return matchSet(c, p, classEnd - 1);
        default:
            return byte(*p) == c;
    }
}

int LuaPatternMatcher::pushCaptures(const char* start, const char* end) {
    // With no captures, the whole match is pushed as one value, or nothing at all when start is
    // null.
    const int count = level_ == 0 && start != nullptr ? 1 : level_;
    luaL_checkstack(state_, count, "too many captures");
    for (int i = 0; i < count; ++i) {
        pushCapture(i, start, end);
    }
    return count;
}

void LuaPatternMatcher::pushCapture(int index, const char* start, const char* end) {
    // An index past the captures is accepted only as 0 when level_ is 0, and it stands for the
    // whole match.
    if (index >= level_) {
        if (index != 0) {
            luaL_error(state_, "invalid capture index");
        }
        lua_pushlstring(state_, start, static_cast<std::size_t>(end - start));
        return;
    }
    const Capture& capture = captures_[index];
    if (capture.length == UNFINISHED) {
        luaL_error(state_, "unfinished capture");
    }
    if (capture.length == POSITION) {
        // Positions count from 1: a capture starting at subject_ + 4 pushes 5.
        lua_pushinteger(state_, capture.start - subject_ + 1);
    } else {
        lua_pushlstring(state_, capture.start, static_cast<std::size_t>(capture.length));
    }
}

}  // namespace orvo
