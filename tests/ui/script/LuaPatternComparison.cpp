/*
 * Generates random string-pattern calls and runs each one in two Lua states, the script service's
 * state and a stock state opened with luaL_openlibs, then compares the text of their results.
 * CALLS defines a global Lua function call that picks find, match, gmatch, gfind or gsub by an
 * operation number, wraps it in pcall and renders the outcome through show from LUA_SHOW_RESULTS,
 * so values and error messages compare as plain strings. PatternWriter builds a pattern by
 * recursive descent from a caller-supplied pick function, so one pick sequence always yields one
 * case. The constructor loads the same setup chunk into both states, and ready reports whether
 * both loads succeeded; difference needs that setup in place.
 */
#include "tests/ui/script/LuaPatternComparison.h"

#include <cstdio>
#include <cstring>

#include "tests/ui/script/LuaResultText.h"
#include "ui/script/LuaProtectedCall.h"
#include "ui/script/ScriptSystem.h"

using namespace orvo;

namespace trellin_test {

namespace {

// call(operation, subject, pattern, replacement, number) gives the results as text.
const char CALLS[] =
    "local replacements = {a = 'A', b = false, c = true, ['1'] = 1.5, x = 'xx'} "
    "local function replace(...) "
    "  local count = select('#', ...) "
    "  if count % 3 == 0 then return nil end "
    "  if count % 3 == 2 then return {} end "
    "  return tostring((...)) .. count "
    "end "
    "local function matches(gmatch, s, p) "
    "  local ok, iterator = pcall(gmatch, s, p) "
    "  if not ok then return show(ok, iterator) end "
    "  local all = {} "
    "  for i = 1, 20 do "
    "    local results = {pcall(iterator)} "
    "    all[i] = show(unpack(results)) "
    "    if not results[1] or results[2] == nil then break end "
    "  end "
    "  return table.concat(all, ', ') "
    "end "
    "function call(operation, s, p, r, n) "
    "  if operation == 0 then return show(pcall(string.find, s, p, n)) end "
    "  if operation == 1 then return show(pcall(string.find, s, p, n, true)) end "
    "  if operation == 2 then return show(pcall(string.match, s, p, n)) end "
    "  if operation == 3 then return matches(string.gmatch, s, p) end "
    "  if operation == 4 then return matches(string.gfind, s, p) end "
    "  if n == 0 then n = nil end "
    "  if operation == 5 then return show(pcall(string.gsub, s, p, r, n)) end "
    "  if operation == 6 then return show(pcall(string.gsub, s, p, replacements, n)) end "
    "  return show(pcall(string.gsub, s, p, replace, n)) "
    "end";

// Indexed by LuaPatternCase::operation in the same order that call dispatches on: 0 find through 7
// gsub with a function. Only describe reads it.
const char* const OPERATION_NAMES[LUA_PATTERN_OPERATIONS] = {
    "find", "find plain", "match", "gmatch", "gfind", "gsub text", "gsub table", "gsub function"};

// The replacement table's keys are among the subject's characters.
const char SUBJECT_CHARACTERS[] = "aaabbc1A ().-%x";
// Atoms draw from these; any that also appears in SPECIALS gets a '%' in front, so '(' is written
// as "%(" while 'x' or ']' go in bare.
const char LITERALS[] = "aaabbbc1A ().-%x^$*+?[]";
// Characters escaped with '%' when an atom uses them as literals.
const char SPECIALS[] = "^$*+?.([%-";
// Letters written after '%' as classes in atoms and sets, in both cases, which gives each class
// and its complement.
const char CLASSES[] = "acdlpsuwxzACDLPSUWXZ";
// Includes ']', '^', '-' and '%', so sets can hold characters whose meaning depends on where they
// stand, as in "[]-a]".
const char SET_CHARACTERS[] = "abc-]^.%(";
// Pieces of patterns Lua refuses, or takes in ways worth comparing.
const char* const ODD_ITEMS[] = {"(",   ")",  "%",  "[",  "[^", "[]", "%b(", "%b",
                                 "%fa", "%f", "%0", "%9", "^",  "$",  "%g"};

// Appends to text_ as it recurses and never resets text_ or captures_, so each instance writes one
// pattern. pick_ is held by reference, so the caller's function must outlive the writer.
class PatternWriter {
public:
    explicit PatternWriter(const std::function<unsigned(unsigned)>& pick) : pick_(pick) {}

    // About one pattern in four starts with '^' and one in five ends with '$'; pick_(5) gives zero
    // to four top-level items, so an empty pattern is possible.
    std::string pattern() {
        if (pick_(4) == 0) {
            text_ += '^';
        }
        items(0, pick_(5));
        if (pick_(5) == 0) {
            text_ += '$';
        }
        return text_;
    }

private:
    // N counts the terminating null, so pick_(N - 1) picks only visible characters: for "()ab" N
    // is 5 and pick_(4) gives an index from 0 to 3.
    template <std::size_t N>
    char oneOf(const char (&characters)[N]) {
        return characters[pick_(N - 1)];
    }

    void items(int depth, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            item(depth);
        }
    }

    // pick_(16) selects one of six special items for 0 to 5; the other ten values fall through to
    // a quantified atom. Cases 0 and 2 also fall through when nesting is too deep or no capture
    // exists yet.
    void item(int depth) {
        switch (pick_(16)) {
            case 0:
                // Groups nest at most two levels, which bounds the recursion; at depth 2 an atom
                // is written instead. Each group holds one or two items.
                if (depth < 2) {
                    text_ += '(';
                    items(depth + 1, 1 + pick_(2));
                    text_ += ')';
                    // Counted only after its contents are written, so a back-reference inside this
                    // group does not count it among the captures already closed.
                    ++captures_;
                    return;
                }
                break;
            case 1:
                // A position capture is a capture too and can be referred to by a later
                // back-reference.
                text_ += "()";
                ++captures_;
                return;
            case 2:
                // To a capture that closed, or now and then to one that did not.
                if (captures_ > 0) {
                    text_ += '%';
                    // pick_(captures_ + 1) gives 0 to captures_. With two captures closed this
                    // writes %1, %2 or %3, and %3 names a capture that does not exist yet.
                    text_ += static_cast<char>('1' + pick_(captures_ + 1));
                    return;
                }
                break;
            case 3:
                // Two delimiters, each from "()ab", which may be equal, as in "%baa".
                text_ += "%b";
                text_ += oneOf("()ab");
                text_ += oneOf("()ab");
                return;
            case 4:
                // A frontier is always followed by a set.
                text_ += "%f";
                set();
                return;
            case 5:
                // The sizeof ratio is the element count of ODD_ITEMS, so every entry can be
                // picked.
                text_ += ODD_ITEMS[pick_(sizeof ODD_ITEMS / sizeof ODD_ITEMS[0])];
                return;
            default:
                break;
        }
        atom();
        const char quantifiers[] = "*+-?";
        // pick_(8) gives 0 to 7, so half of the atoms get one of the four quantifiers and the rest
        // get none.
        const unsigned quantifier = pick_(8);
        if (quantifier < 4) {
            text_ += quantifiers[quantifier];
        }
    }

    void atom() {
        // '.', a class and a set each take one value in six; the other three give a literal.
        switch (pick_(6)) {
            case 0:
                text_ += '.';
                return;
            case 1:
                text_ += '%';
                text_ += oneOf(CLASSES);
                return;
            case 2:
                set();
                return;
            default: {
                const char c = oneOf(LITERALS);
                if (std::strchr(SPECIALS, c) != nullptr) {
                    text_ += '%';
                }
                text_ += c;
                return;
            }
        }
    }

    // One set in three is negated. Each set has one to three elements: a range, a class, an
    // escaped character, or (two chances in five) a bare character.
    void set() {
        text_ += '[';
        if (pick_(3) == 0) {
            text_ += '^';
        }
        for (unsigned i = 1 + pick_(3); i > 0; --i) {
            switch (pick_(5)) {
                case 0:
                    text_ += oneOf(SET_CHARACTERS);
                    text_ += '-';
                    text_ += oneOf(SET_CHARACTERS);
                    break;
                case 1:
                    text_ += '%';
                    text_ += oneOf(CLASSES);
                    break;
                case 2:
                    text_ += '%';
                    text_ += oneOf(SET_CHARACTERS);
                    break;
                default:
                    text_ += oneOf(SET_CHARACTERS);
                    break;
            }
        }
        text_ += ']';
    }

    // A reference to the caller's function; each call pick_(n) is expected to return a value below
    // n.
    const std::function<unsigned(unsigned)>& pick_;
    std::string text_;
    // Number of groups and position captures written so far, used as the limit for
    // back-references.
    unsigned captures_ = 0;
};

// Function object handed to LuaProtectedCall::run. input is a reference, so the case must outlive
// the call; the rendered result or error ends up in shown.
struct PatternCall {
    const LuaPatternCase& input;
    std::string shown;

    void operator()(lua_State* state) {
        // Pushes the global call and then its five arguments in the order operation, subject,
        // pattern, replacement, number.
        lua_getglobal(state, "call");
        lua_pushinteger(state, input.operation);
        // Pushed with explicit lengths, because subjects can contain NUL bytes.
        lua_pushlstring(state, input.subject.data(), input.subject.size());
        lua_pushlstring(state, input.pattern.data(), input.pattern.size());
        lua_pushlstring(state, input.replacement.data(), input.replacement.size());
        lua_pushinteger(state, input.number);
        // Five arguments and one result. An error raised by call itself leaves its message on top
        // instead of a result.
        const bool called = lua_pcall(state, 5, 1, 0) == 0;
        std::size_t size = 0;
        const char* text = lua_tolstring(state, -1, &size);
        // The "error " prefix tells a failure of call itself apart from a rendered pcall result,
        // so the two can't compare equal by accident.
        shown = std::string(called ? "" : "error ") + std::string(text, size);
    }
};

// A nonzero return from LuaProtectedCall::run means an error escaped the function object. One
// value is popped and "failed" is returned, which difference treats as having no answer.
std::string run(lua_State* state, const LuaPatternCase& input) {
    PatternCall call = {input, ""};
    if (LuaProtectedCall::run(state, call) != 0) {
        lua_pop(state, 1);
        return "failed";
    }
    return call.shown;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Renders text as a single-quoted Lua literal. Quotes, backslashes and bytes below space become a
// backslash and a decimal code, so a NUL byte shows as \0 and a newline as \10; bytes from 128 up
// pass through unchanged.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\' || static_cast<unsigned char>(c) < ' ') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%d", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

// The operation is 0 to 7. number is -7 to 7 for the first five operations and -1 to 3 for gsub,
// where call turns 0 into nil. The subject is zero to ten characters, each a NUL byte one time in
// sixteen. The replacement is zero to three pieces.
LuaPatternCase randomPatternCase(const std::function<unsigned(unsigned)>& pick) {
    // Aggregate order follows the struct: operation, number, subject, pattern, replacement.
    LuaPatternCase input = {static_cast<int>(pick(LUA_PATTERN_OPERATIONS)), 0, "", "", ""};
    // Starts from before the subject to past its end; most replacements from none to a few.
    input.number =
        input.operation < 5 ? static_cast<int>(pick(15)) - 7 : static_cast<int>(pick(5)) - 1;
    // pick(11) gives lengths from 0 to 10, so empty subjects occur.
    for (unsigned length = pick(11); length > 0; --length) {
        input.subject +=
            pick(16) == 0 ? '\0' : SUBJECT_CHARACTERS[pick(sizeof SUBJECT_CHARACTERS - 1)];
    }
    // The writer is a temporary, so its reference to pick lives only for this statement.
    input.pattern = PatternWriter(pick).pattern();
    const char* const pieces[] = {"x", "%0", "%1", "%2", "%%", "%a", "-"};
    for (unsigned count = pick(4); count > 0; --count) {
        input.replacement += pieces[pick(sizeof pieces / sizeof pieces[0])];
    }
    // One replacement in eight ends with a lone '%'.
    if (pick(8) == 0) {
        input.replacement += '%';
    }
    return input;
}

// library_ is a fresh state owned by this object. If luaL_newstate fails, ready_ stays false and
// nothing else is set up.
LuaPatternComparison::LuaPatternComparison(lua_State* scripts)
    : scripts_(scripts), library_(luaL_newstate()), ready_(false) {
    if (library_ == nullptr) {
        return;
    }
    // Lua's own libraries, the string library with its own pattern functions among them.
    luaL_openlibs(library_);
    // The show helpers come first because CALLS uses show. The && means the scripts' state gets
    // the setup only after the stock state has loaded it.
    const std::string setup = std::string(LUA_SHOW_RESULTS) + CALLS;
    ready_ = luaL_dostring(library_, setup.c_str()) == 0 &&
             ScriptSystem::callLua(scripts_, setup.c_str());
}

// Only library_ is closed; scripts_ belongs to the caller.
LuaPatternComparison::~LuaPatternComparison() {
    if (library_ != nullptr) {
        lua_close(library_);
    }
}

// Runs the scripts' state first and skips the stock state when the scripts' answer is a budget
// stop, a too-complex refusal or "failed". Otherwise the two texts must match exactly, including
// any "error " prefix and error messages.
std::string LuaPatternComparison::difference(const LuaPatternCase& input) {
    const std::string ours = run(scripts_, input);
    if (contains(ours, "script stopped after running more than") ||
        contains(ours, "pattern too complex") || ours == "failed") {
        return "";
    }
    const std::string library = run(library_, input);
    if (ours == library) {
        return "";
    }
    return "scripts: " + ours + "\nlibrary: " + library;
}

// For example, operation 0 with subject "a", pattern "%a", empty replacement and number 1 gives:
// find 'a' '%a' '' 1.
std::string LuaPatternComparison::describe(const LuaPatternCase& input) {
    return std::string(OPERATION_NAMES[input.operation]) + " " + quoted(input.subject) + " " +
           quoted(input.pattern) + " " + quoted(input.replacement) + " " +
           std::to_string(input.number);
}

}  // namespace trellin_test
