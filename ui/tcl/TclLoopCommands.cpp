/*
 * Runs while, for, loop, foreach, lmap and time with Jim's own semantics, asking the running
 * sandbox's budget at the start of every turn and returning stop()'s code once it is spent. finish
 * gives each loop's end result: break, continue and a normal end become an empty OK result, and
 * any other code passes through. for recognises a plain counting test and step and counts natively
 * in countFor, handing back to the general loop at the test or the step whenever the variable or
 * bound stops reading as an integer.
 */
#include "ui/tcl/TclLoopCommands.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "ui/tcl/TclJim.h"
#include "ui/tcl/TclSandbox.h"

namespace orvo {

namespace {

// Every command here looks the budget up before checking its arguments, so it needs a running
// sandbox command entry for this interpreter.
TclBudget& budgetOf(Jim_Interp* interp) { return TclSandbox::running(interp).sandbox->budget(); }

int usage(Jim_Interp* interp, Jim_Obj* const* argv, const char* text) {
    Jim_WrongNumArgs(interp, 1, argv, text);
    return JIM_ERR;
}

// Ends the loop: break, continue and an ordinary end give an empty result.
int finish(Jim_Interp* interp, int code) {
    // Error, return and the budget's signal code pass through unchanged, keeping the result the
    // body left.
    if (code == JIM_OK || code == JIM_BREAK || code == JIM_CONTINUE) {
        Jim_SetEmptyResult(interp);
        return JIM_OK;
    }
    return code;
}

int setInt(Jim_Interp* interp, Jim_Obj* name, jim_wide value) {
    // The extra reference keeps the object alive across Jim_SetVariable; on success the variable
    // holds it, on failure the decrement frees it.
    Jim_Obj* object = Jim_NewIntObj(interp, value);
    Jim_IncrRefCount(object);
    const int code = Jim_SetVariable(interp, name, object);
    Jim_DecrRefCount(interp, object);
    return code;
}

}  // namespace

int tclWhile(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    TclBudget& budget = budgetOf(interp);
    if (argc != 3) {
        return usage(interp, argv, "condition body");
    }
    for (;;) {
        // Checked before the condition, so a loop whose condition and body run no command still
        // ends.
        if (budget.spent()) {
            return budget.stop();
        }
        int condition = 0;
        const int code = Jim_GetBoolFromExpr(interp, argv[1], &condition);
        if (code != JIM_OK) {
            return code;
        }
        if (!condition) {
            return finish(interp, JIM_OK);
        }
        const int body = Jim_EvalObj(interp, argv[2]);
        // Continue goes on to the next test; break, errors and return end the loop, and finish
        // turns break into an empty OK.
        if (body != JIM_OK && body != JIM_CONTINUE) {
            return finish(interp, body);
        }
    }
}

namespace {

// for {...} {$i < N} {incr i} {...}, with <= or a variable in place of N: the form Jim counts
// itself, without evaluating the test and the step each turn.
struct Counting {
    // The counted variable, the bound's variable (empty when the bound is a literal) and the
    // literal bound.
    std::string variable;
    std::string boundVariable;
    jim_wide bound = 0;
    // 1 for <=.
    jim_wide inclusive = 0;
};

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads a name from p; empty when there is none.
std::string nameAt(const char*& p) {
    // Only letters, digits and underscores: "$::i" or "$a(1)" yield no usable name, and the form
    // is rejected.
    const char* start = p;
    while (isNameCharacter(*p)) {
        ++p;
    }
    return std::string(start, p);
}

void skipBlanks(const char*& p) {
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
}

// Example: test "$i < 10" with step "incr i" gives variable i, bound 10, inclusive 0; "$i<=$n"
// gives boundVariable n, inclusive 1. "incr i 2", a minus sign or any trailing text rejects the
// form.
bool countingForm(Jim_Obj* test, Jim_Obj* step, Counting& form) {
    const char* p = Jim_String(test);
    skipBlanks(p);
    if (*p++ != '$' || (form.variable = nameAt(p)).empty()) {
        return false;
    }
    skipBlanks(p);
    if (*p++ != '<') {
        return false;
    }
    // inclusive doubles as the count of characters to skip, stepping over the '=' when present.
    form.inclusive = *p == '=' ? 1 : 0;
    p += form.inclusive;
    skipBlanks(p);
    if (*p == '$') {
        ++p;
        if ((form.boundVariable = nameAt(p)).empty()) {
            return false;
        }
    } else {
        const char* digits = p;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
        }
        // At most 18 digits stays below 2^63, so stoll cannot overflow.
        if (p == digits || p - digits > 18) {
            return false;
        }
        form.bound = std::stoll(std::string(digits, p));
    }
    skipBlanks(p);
    if (*p != '\0') {
        return false;
    }
    const char* q = Jim_String(step);
    skipBlanks(q);
    if (std::strncmp(q, "incr", 4) != 0 || (q[4] != ' ' && q[4] != '\t')) {
        return false;
    }
    q += 4;
    skipBlanks(q);
    if (nameAt(q) != form.variable) {
        return false;
    }
    skipBlanks(q);
    return *q == '\0';
}

// The object holds one of Jim's integers (its type is the library's own, the same for every
// interpreter).
bool isInteger(Jim_Interp* interp, const Jim_Obj* object) {
    // The probe runs once, on the first call with whichever interpreter comes first, and its type
    // is reused for all later calls.
    static const Jim_ObjType* const integer = [interp] {
        Jim_Obj* probe = Jim_NewIntObj(interp, 0);
        const Jim_ObjType* type = probe->typePtr;
        Jim_FreeNewObj(interp, probe);
        return type;
    }();
    return object->typePtr == integer;
}

// Where the general loop of for goes on (after the counting loop: DONE when it ended the loop).
enum class Resume { DONE, BODY, STEP, TEST };

// The counting loop, as Jim runs it; code is the loop's code when it is DONE.
Resume countFor(Jim_Interp* interp, TclBudget& budget, const Counting& form, Jim_Obj* body,
                int& code) {
    Jim_Obj* const variable = Jim_NewStringObj(interp, form.variable.c_str(), -1);
    Jim_IncrRefCount(variable);
    Jim_Obj* const boundVariable = form.boundVariable.empty()
                                       ? nullptr
                                       : Jim_NewStringObj(interp, form.boundVariable.c_str(), -1);
    if (boundVariable != nullptr) {
        Jim_IncrRefCount(boundVariable);
    }
    Resume resume = Resume::DONE;
    jim_wide current = 0;
    jim_wide bound = form.bound;
    // JIM_NONE: a missing or non-integer variable is not reported here; resuming at TEST lets
    // Jim's own evaluation of the test raise the error.
    Jim_Obj* value = Jim_GetVariable(interp, variable, JIM_NONE);
    if (value == nullptr || Jim_GetWide(interp, value, &current) != JIM_OK) {
        resume = Resume::TEST;
    }
    while (resume == Resume::DONE && code == JIM_OK) {
        if (boundVariable != nullptr) {
            // The bound variable is reread every turn, so changes the body makes to it take effect
            // as they would in the evaluated test.
            Jim_Obj* limit = Jim_GetVariable(interp, boundVariable, JIM_NONE);
            if (limit == nullptr || Jim_GetWide(interp, limit, &bound) != JIM_OK) {
                resume = Resume::TEST;
                break;
            }
        }
        // Example: bound 10 with <= gives the limit 11, so the body runs for 10 and stops at 11;
        // leaving here keeps DONE with code OK.
        if (current >= bound + form.inclusive) {
            break;
        }
        if (budget.spent()) {
            code = budget.stop();
            break;
        }
        // Break, errors and return end the count as DONE with that code; continue counts as a
        // normal turn.
        code = Jim_EvalObj(interp, body);
        if (code != JIM_OK && code != JIM_CONTINUE) {
            break;
        }
        code = JIM_OK;
        // The body may have unset the variable: JIM_ERRMSG leaves Jim's error message, and the
        // loop ends with JIM_ERR.
        value = Jim_GetVariable(interp, variable, JIM_ERRMSG);
        if (value == nullptr) {
            code = JIM_ERR;
        } else if (!Jim_IsShared(value) && isInteger(interp, value)) {
            // An unshared integer is incremented in place, and its string form is dropped so the
            // next read rebuilds it.
            current = ++value->internalRep.wideValue;
            Jim_InvalidateStringRep(value);
        } else if (Jim_GetWide(interp, value, &current) != JIM_OK ||
                   Jim_SetVariable(interp, variable, Jim_NewIntObj(interp, ++current)) != JIM_OK) {
            // The general loop then runs the step script itself, so Jim's incr reports the error
            // as usual.
            resume = Resume::STEP;
        }
    }
    Jim_DecrRefCount(interp, variable);
    if (boundVariable != nullptr) {
        Jim_DecrRefCount(interp, boundVariable);
    }
    return resume;
}

}  // namespace

int tclFor(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    TclBudget& budget = budgetOf(interp);
    if (argc != 5) {
        return usage(interp, argv, "start test next body");
    }
    // The start script runs once; any code but OK is returned as it is.
    int code = Jim_EvalObj(interp, argv[1]);
    if (code != JIM_OK) {
        return code;
    }
    int condition = 1;
    code = Jim_GetBoolFromExpr(interp, argv[2], &condition);
    Resume at = Resume::BODY;
    Counting form;
    // The counting form is only tried when the first test succeeded and was true, and countFor
    // checks the bound again itself.
    if (code == JIM_OK && condition && countingForm(argv[2], argv[3], form)) {
        at = countFor(interp, budget, form, argv[4], code);
        if (at == Resume::DONE) {
            return finish(interp, code);
        }
        // Resuming at TEST skips the body and step and evaluates the test; at STEP the step runs
        // first.
        code = JIM_OK;
    }
    for (;;) {
        if (at == Resume::BODY) {
            // Here code is the last test's code, so an error in the test ends the loop and finish
            // returns it.
            if (!condition || (code != JIM_OK && code != JIM_CONTINUE)) {
                break;
            }
            if (budget.spent()) {
                return budget.stop();
            }
            code = Jim_EvalObj(interp, argv[4]);
            if (code != JIM_OK && code != JIM_CONTINUE) {
                break;
            }
            at = Resume::STEP;
        }
        if (at == Resume::STEP) {
            code = Jim_EvalObj(interp, argv[3]);
            if (code != JIM_OK && code != JIM_CONTINUE) {
                break;
            }
        }
        code = Jim_GetBoolFromExpr(interp, argv[2], &condition);
        at = Resume::BODY;
    }
    return finish(interp, code);
}

int tclLoop(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    TclBudget& budget = budgetOf(interp);
    // Example forms: "loop i 5 {..}", "loop i 2 5 {..}" and "loop i 10 0 -3 {..}".
    if (argc < 4 || argc > 6) {
        return usage(interp, argv, "var ?first? limit ?incr? body");
    }
    jim_wide i = 0;
    jim_wide limit = 0;
    jim_wide step = 1;
    int code = Jim_GetWideExpr(interp, argv[2], &i);
    if (argc > 4 && code == JIM_OK) {
        code = Jim_GetWideExpr(interp, argv[3], &limit);
    }
    if (argc > 5 && code == JIM_OK) {
        // As in Jim, an increment that is no number leaves 1.
        Jim_GetWideExpr(interp, argv[4], &step);
    }
    if (code != JIM_OK) {
        return code;
    }
    // With one number it is the limit and counting starts at 0: "loop i 5" runs i from 0 to 4.
    if (argc == 4) {
        limit = i;
        i = 0;
    }
    // As Jim: the variable's own integer changes in place when nothing else holds it (a name
    // with an index is set anew, so that the array sees the change).
    const bool indexed = std::strchr(Jim_String(argv[1]), '(') != nullptr;
    // Set before the first test, so the variable holds the first value even when the body never
    // runs.
    code = setInt(interp, argv[1], i);
    // A step of 0, or one pointing away from the limit, runs no turn. Example: 10 down to 0 by -3
    // runs 10, 7, 4, 1.
    while (((i < limit && step > 0) || (i > limit && step < 0)) && code == JIM_OK) {
        if (budget.spent()) {
            return budget.stop();
        }
        code = Jim_EvalObj(interp, argv[argc - 1]);
        if (code == JIM_OK || code == JIM_CONTINUE) {
            code = JIM_OK;
            // A step past the largest value would pass the limit anyway.
            if (__builtin_add_overflow(i, step, &i)) {
                code = JIM_OK;
                break;
            }
            // Changes the body makes to the variable are not read back: counting goes on from i,
            // and the variable is overwritten or recreated when unset.
            Jim_Obj* value = Jim_GetVariable(interp, argv[1], JIM_NONE);
            if (value != nullptr && !indexed && !Jim_IsShared(value) && isInteger(interp, value)) {
                value->internalRep.wideValue = i;
                Jim_InvalidateStringRep(value);
            } else {
                code = setInt(interp, argv[1], i);
            }
        }
    }
    return finish(interp, code);
}

namespace {

// foreach and lmap.
int foreachOrMap(Jim_Interp* interp, int argc, Jim_Obj* const* argv, bool map) {
    TclBudget& budget = budgetOf(interp);
    // At least one variable list and value list before the script, in pairs, which makes argc
    // even.
    if (argc < 4 || argc % 2 != 0) {
        return usage(interp, argv, "varList list ?varList list ...? script");
    }
    Jim_Obj* const script = argv[argc - 1];
    const int lists = (argc - 2) / 2;
    // argv[1 + 2k] names the variables of the values in argv[2 + 2k].
    for (int k = 0; k < lists; ++k) {
        // A list of no names would take no values, so the lists would never run out.
        if (Jim_ListLength(interp, argv[1 + 2 * k]) == 0) {
            Jim_SetResultString(interp, "foreach varlist is empty", -1);
            return JIM_ERR;
        }
    }
    // next[k] is the index of the next unread value in list k.
    std::vector<int> next(static_cast<std::size_t>(lists), 0);
    // foreach's result stays the empty object; lmap collects each turn's result. The reference
    // lasts until the end.
    Jim_Obj* result = map ? Jim_NewListObj(interp, nullptr, 0) : interp->emptyObj;
    Jim_IncrRefCount(result);
    int code = JIM_OK;
    for (;;) {
        bool more = false;
        for (int k = 0; k < lists; ++k) {
            // The loop goes on while any list has values left. Example: foreach {a b} {1 2 3} runs
            // a=1 b=2, then a=3 b=empty.
            more = more || next[k] < Jim_ListLength(interp, argv[2 + 2 * k]);
        }
        if (!more) {
            break;
        }
        if (budget.spent()) {
            code = budget.stop();
            break;
        }
        for (int k = 0; k < lists && code == JIM_OK; ++k) {
            Jim_Obj* const names = argv[1 + 2 * k];
            Jim_Obj* const values = argv[2 + 2 * k];
            for (int v = 0; v < Jim_ListLength(interp, names) && code == JIM_OK; ++v) {
                // Values that run out are empty.
                Jim_Obj* value = next[k] < Jim_ListLength(interp, values)
                                     ? Jim_ListGetIndex(interp, values, next[k]++)
                                     : interp->emptyObj;
                Jim_IncrRefCount(value);
                code = Jim_SetVariable(interp, Jim_ListGetIndex(interp, names, v), value);
                Jim_DecrRefCount(interp, value);
            }
        }
        if (code != JIM_OK) {
            break;
        }
        code = Jim_EvalObj(interp, script);
        // Only a normal end of the body adds to lmap's list; continue adds nothing, and break ends
        // with the list so far.
        if (code == JIM_OK && map) {
            Jim_ListAppendElement(interp, result, Jim_GetResult(interp));
        } else if (code == JIM_BREAK) {
            code = JIM_OK;
            break;
        } else if (code != JIM_OK && code != JIM_CONTINUE) {
            break;
        }
        code = JIM_OK;
    }
    // On an error or return the body's result stays instead.
    if (code == JIM_OK) {
        Jim_SetResult(interp, result);
    }
    Jim_DecrRefCount(interp, result);
    return code;
}

}  // namespace

int tclForeach(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    return foreachOrMap(interp, argc, argv, false);
}

int tclLmap(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    return foreachOrMap(interp, argc, argv, true);
}

namespace {

// Only differences are used, so the steady clock's epoch does not matter.
jim_wide microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int tclTime(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    TclBudget& budget = budgetOf(interp);
    if (argc < 2) {
        return usage(interp, argv, "script ?count?");
    }
    long count = 1;
    if (argc == 3 && Jim_GetLong(interp, argv[2], &count) != JIM_OK) {
        return JIM_ERR;
    }
    // A negative count runs nothing and leaves the current result in place.
    if (count < 0) {
        return JIM_OK;
    }
    // The time measured includes the budget checks of each turn.
    const jim_wide start = microseconds();
    for (long i = 0; i < count; ++i) {
        if (budget.spent()) {
            return budget.stop();
        }
        const int code = Jim_EvalObj(interp, argv[1]);
        if (code != JIM_OK) {
            return code;
        }
    }
    const jim_wide elapsed = microseconds() - start;
    // Under 10 microseconds per turn the average is a double; otherwise it is an integer. Example:
    // 3 turns in 12 microseconds give the double 4; with count 0 the elapsed time is never below
    // 0, so the next line must guard the division.
    if (static_cast<double>(elapsed) < static_cast<double>(count) * 10.0) {
        Jim_SetResult(interp, Jim_NewDoubleObj(interp, static_cast<double>(elapsed) /
                                                           static_cast<double>(count)));
    } else {
        Jim_SetResultInt(interp, count == 0 ? 0 : elapsed / count);
    }
    Jim_AppendString(interp, Jim_GetResult(interp), " microseconds per iteration", -1);
    return JIM_OK;
}

}  // namespace orvo
