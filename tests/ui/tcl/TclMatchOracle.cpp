#include "tests/ui/tcl/TclMatchOracle.h"

#include <jim.h>

#include <chrono>
#include <cstdlib>

#include "ui/tcl/TclExtensions.h"

namespace orvo {

namespace {

// One of the choices.
const char* pick(const TclMatchOracle::Choose& choose, std::initializer_list<const char*> from) {
    return from.begin()[choose(static_cast<unsigned>(from.size()))];
}

std::string text(const TclMatchOracle::Choose& choose, const char* alphabet, unsigned longest) {
    const std::string letters(alphabet);
    std::string made;
    for (unsigned n = choose(longest + 1); n > 0; --n) {
        made += letters[choose(static_cast<unsigned>(letters.size()))];
    }
    return made;
}

std::string globSet(const TclMatchOracle::Choose& choose) {
    std::string set = "[";
    for (unsigned n = choose(4); n > 0; --n) {
        set += pick(choose, {"a", "b", "B", "-", "^", "\\", "]", "a-b", "b-a", "A-b", "z-a", "a-"});
    }
    // A set may run to the pattern's end.
    return choose(8) == 0 ? set : set + "]";
}

std::string globPattern(const TclMatchOracle::Choose& choose) {
    std::string pattern;
    for (unsigned n = choose(9); n > 0; --n) {
        switch (choose(7)) {
            case 0:
            case 1:
                pattern += "*";
                break;
            case 2:
                pattern += "?";
                break;
            case 3:
                pattern += globSet(choose);
                break;
            case 4:
                pattern += pick(choose, {"\\a", "\\*", "\\?", "\\[", "\\"});
                break;
            default:
                pattern += pick(choose, {"a", "b", "A", "B", "ab", "ba", "aba", "-"});
                break;
        }
    }
    return pattern;
}

std::string regexpAtom(const TclMatchOracle::Choose& choose, int depth);

std::string regexpBranch(const TclMatchOracle::Choose& choose, int depth) {
    std::string branch;
    for (unsigned n = choose(4) + 1; n > 0; --n) {
        branch += regexpAtom(choose, depth);
        if (choose(3) == 0) {
            branch += pick(choose, {"*", "+", "?", "*?", "+?", "??", "{2}", "{1,2}", "{0,}", "{,1}",
                                    "{2,1}", "{100}", "{"});
        }
    }
    return branch;
}

std::string regexpAtom(const TclMatchOracle::Choose& choose, int depth) {
    switch (choose(depth < 2 ? 6 : 5)) {
        case 0:
            return pick(choose, {"a", "b", "A", "B", "ab", "x", "-", " "});
        case 1:
            return pick(choose, {".", "^", "$", "\\d", "\\w", "\\s", "\\W", "\\m", "\\M", "\\y",
                                 "\\A", "\\Z", "\\a", "\\.", "\\(", "\\x41", "\\u0062", "\\1"});
        case 2:
            return pick(choose, {"[ab]", "[^a]", "[a-b]", "[b-a]", "[A-b]", "[]a]", "[^]a]",
                                 "[[:alpha:]]", "[[:upper:]b]", "[[:digit:][:space:]]",
                                 "[[:nothing:]]", "[a-]", "[\\d]", "[ab"});
        case 3:
            return pick(choose, {"a", "b", "B"});
        case 4:
            return pick(choose, {"(", ")", "|", "*", "a"});
        default: {
            std::string group = "(" + regexpBranch(choose, depth + 1);
            if (choose(3) == 0) {
                group += "|" + regexpBranch(choose, depth + 1);
            }
            return group + ")";
        }
    }
}

std::string regexpPattern(const TclMatchOracle::Choose& choose) {
    std::string pattern = regexpBranch(choose, 0);
    if (choose(4) == 0) {
        pattern += "|" + regexpBranch(choose, 0);
    }
    return pattern;
}

// A repeated group inside a repeated group: plain Jim's matcher can recurse without end on it
// (((a+?)+)+a+ on " aa" overflows its stack).
bool nestsRepeatedGroups(const std::string& pattern) {
    // For each open group: whether it holds a repeated group.
    std::vector<bool> open;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            ++i;
        } else if (c == '[') {
            const std::size_t end = pattern.find(']', i + 2);
            i = end == std::string::npos ? pattern.size() : end;
        } else if (c == '(') {
            open.push_back(false);
        } else if (c == ')' && !open.empty()) {
            const bool holds = open.back();
            open.pop_back();
            const bool repeated = i + 1 < pattern.size() &&
                                  std::string("*+?{").find(pattern[i + 1]) != std::string::npos;
            if (repeated && holds) {
                return true;
            }
            if (repeated && !open.empty()) {
                open.back() = true;
            }
        }
    }
    return false;
}

const char* const TEXT_LETTERS = "aabbAB-x 1\n";

// string match with one long part between two stars on a long text, which holds the part (a
// character changed at times) more often than chance would have it: the searches that do
// without backtracking at length. Two stars keep plain Jim's backtracking short.
std::vector<std::string> longGlob(const TclMatchOracle::Choose& choose) {
    std::vector<std::string> words = {"string", "match"};
    if (choose(3) == 0) {
        words.push_back("-nocase");
    }
    std::string part;
    std::string matching;
    for (unsigned n = choose(100) + 1; n > 0; --n) {
        switch (choose(5)) {
            case 0:
            case 1:
                part += "?";
                matching += "ab"[choose(2)];
                break;
            case 2:
                part += pick(choose, {"[ab]", "[b-a]", "[a]", "[B]"});
                matching += part[part.size() - 2];
                break;
            default:
                matching += "abAB"[choose(4)];
                part += matching.back();
                break;
        }
    }
    if (choose(2) == 0) {
        matching[choose(static_cast<unsigned>(matching.size()))] = 'b';
    }
    words.push_back(pick(choose, {"", "a", "?"}) + std::string("*") + part + "*" +
                    pick(choose, {"", "b", "?"}));
    words.push_back(text(choose, "ab", 300) + matching + text(choose, "ab", 300));
    return words;
}

// A piece of text, at times with one character changed.
std::string pieceOf(const TclMatchOracle::Choose& choose, const std::string& text,
                    unsigned longest) {
    const unsigned start = choose(static_cast<unsigned>(text.size()));
    std::string piece = text.substr(start, choose(longest) + 1);
    if (choose(2) == 0) {
        piece[choose(static_cast<unsigned>(piece.size()))] = 'c';
    }
    return piece;
}

// string first, last, map and trim and split on texts, needles, keys and sets long enough that
// the sandbox does the work itself rather than Jim.
std::vector<std::string> longStringCommand(const TclMatchOracle::Choose& choose) {
    const std::string text = "a" + std::string(2500, 'a') + "b";
    std::string mixed;
    for (unsigned i = 0; i < 3000; ++i) {
        mixed += "ab"[choose(8) == 0 ? 1 : 0];
    }
    const std::string& subject = choose(2) == 0 ? text : mixed;
    switch (choose(5)) {
        case 0:
        case 1: {
            std::vector<std::string> words = {"string", choose(2) == 0 ? "first" : "last",
                                              pieceOf(choose, subject, 700), subject};
            // Plain Jim's last reads the needle's length from every start, past the text's end
            // where the needle's first character is among its last ones.
            const std::string& needle = words[2];
            if (words[1] == "last" &&
                subject.find(needle[0], subject.size() - needle.size()) != std::string::npos) {
                words[1] = "first";
            }
            // Indices within the text: Jim's last looks past its end for one beyond it.
            if (choose(2) == 0) {
                words.push_back(pick(choose, {"0", "1", "end", "end-5", "-3", "2000", "2500"}));
            }
            return words;
        }
        case 2: {
            std::string mapping;
            for (unsigned n = choose(4) + 1; n > 0; --n) {
                mapping += "{" + pieceOf(choose, subject, 500) + "} " +
                           pick(choose, {"X", "{}", "YZ"}) + " ";
            }
            mapping += pick(choose, {"", "a x", "ab y", "b {}"});
            if (choose(3) == 0) {
                return {"string", "map", "-nocase", mapping, subject};
            }
            return {"string", "map", mapping, subject};
        }
        case 3:
            return {"string", pick(choose, {"trim", "trimleft", "trimright"}), subject,
                    std::string(600, 'x') + pick(choose, {"", "a", "b", "ab"})};
        default:
            return {"split", subject, std::string(600, 'x') + pick(choose, {"", "a", "b", "ab"})};
    }
}

}  // namespace

Jim_Interp* TclMatchOracle::makeInterpreter() {
    Jim_Interp* interp = Jim_CreateInterp();
    registerPageExtensions(interp);
    return interp;
}

std::string TclMatchOracle::compareScript(const std::string& script) {
    std::string answers[2];
    Jim_Interp* const interps[2] = {page_, plain_};
    for (int i = 0; i < 2; ++i) {
        const int code = Jim_Eval(interps[i], script.c_str());
        answers[i] = std::to_string(code) + " " + Jim_String(Jim_GetResult(interps[i]));
    }
    if (answers[0] == answers[1]) {
        return "";
    }
    return script + "\n  page:  " + answers[0] + "\n  plain: " + answers[1];
}

TclMatchOracle::TclMatchOracle() : plain_(makeInterpreter()), page_(makeInterpreter()) {
    // A command left unwrapped would be compared with itself.
    if (!sandbox_.install(page_).empty()) {
        std::abort();
    }
    // Only the results count here: no case comes near a stop.
    sandbox_.setBudget(std::chrono::hours(1));
    window_.reset(new TclSandbox::Script(sandbox_));
}

TclMatchOracle::~TclMatchOracle() {
    window_.reset();
    Jim_FreeInterp(page_);
    Jim_FreeInterp(plain_);
}

std::vector<std::string> TclMatchOracle::makeCommand(const Choose& choose) {
    std::vector<std::string> words;
    // Long string commands cost plain Jim a millisecond or so: one command in thirty-two.
    if (choose(32) == 0) {
        return longStringCommand(choose);
    }
    const unsigned command = choose(4);
    if (command == 3) {
        return longGlob(choose);
    }
    if (command == 0) {
        words = {"string", "match"};
        if (choose(3) == 0) {
            words.push_back(pick(choose, {"-nocase", "-no", "-nocase"}));
        }
        words.push_back(globPattern(choose));
        // Mostly two letters, so that the parts between stars meet and overlap.
        words.push_back(text(choose, pick(choose, {"ab", "ab", "aabbAB-*?[]\\"}), 10));
        return words;
    }
    words = {command == 1 ? "regexp" : "regsub"};
    for (unsigned n = choose(4); n > 0; --n) {
        const char* option = command == 1 ? pick(choose, {"-nocase", "-all", "-inline", "-indices",
                                                          "-line", "-start", "-all"})
                                          : pick(choose, {"-nocase", "-all", "-line", "-start"});
        words.push_back(option);
        if (std::string(option) == "-start") {
            words.push_back(std::to_string(static_cast<int>(choose(14)) - 2));
        }
    }
    if (choose(8) == 0) {
        words.push_back("--");
    }
    words.push_back(regexpPattern(choose));
    words.push_back(text(choose, pick(choose, {"ab", TEXT_LETTERS}), 10));
    if (command == 2) {
        words.push_back(text(choose, "x&\\0\\1\\2\\&", 4));
    }
    return words;
}

std::string TclMatchOracle::evaluate(Jim_Interp* interp, const std::vector<std::string>& words) {
    std::vector<Jim_Obj*> objects;
    for (const std::string& word : words) {
        objects.push_back(Jim_NewStringObj(interp, word.data(), static_cast<int>(word.size())));
        Jim_IncrRefCount(objects.back());
    }
    const int count = static_cast<int>(objects.size());
    // Jim's regsub reads the word after its last one.
    objects.push_back(nullptr);
    const int code = Jim_EvalObjVector(interp, count, objects.data());
    for (int i = 0; i < count; ++i) {
        Jim_DecrRefCount(interp, objects[static_cast<std::size_t>(i)]);
    }
    return std::to_string(code) + " " + Jim_String(Jim_GetResult(interp));
}

bool TclMatchOracle::mayMatchEmpty(const std::string& pattern) {
    // Without an assertion a pattern matches the empty string somewhere only if it matches the
    // empty text.
    if (pattern.find_first_of("^$\\") != std::string::npos) {
        return true;
    }
    return evaluate(plain_, {"regexp", "--", pattern, ""}) != "0 0";
}

std::string TclMatchOracle::compare(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    std::size_t pattern = 1;
    bool all = false;
    if (command == "string") {
        pattern = words.size() - 2;
        // Jim's matcher reads past an empty text for a leading ? or set.
        if (words.back().empty() && !words[pattern].empty() &&
            (words[pattern][0] == '?' || words[pattern][0] == '[')) {
            return "";
        }
    } else {
        while (pattern < words.size() && words[pattern][0] == '-' && words[pattern] != "--") {
            all = all || words[pattern] == "-all";
            pattern += words[pattern] == "-start" ? 2 : 1;
        }
        pattern += pattern < words.size() && words[pattern] == "--" ? 1 : 0;
        if (pattern >= words.size()) {
            return "";
        }
        // Jim takes a negative count and reads before the text.
        if (words[pattern].find("{-") != std::string::npos || nestsRepeatedGroups(words[pattern])) {
            return "";
        }
        if (command == "regsub" && all && mayMatchEmpty(words[pattern])) {
            return "";
        }
    }
    const std::string page = evaluate(page_, words);
    // A pattern that needs more steps than the match limit allows.
    if (page.find("match limit") != std::string::npos) {
        return "";
    }
    const std::string plain = evaluate(plain_, words);
    if (page == plain) {
        return "";
    }
    std::string shown;
    for (const std::string& word : words) {
        shown += "{" + word + "} ";
    }
    return shown + "\n  page:  " + page + "\n  plain: " + plain;
}

}  // namespace orvo
