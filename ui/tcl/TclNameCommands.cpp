/*
 * Wraps Jim's info, array, dict and lsort so that glob patterns are matched by GlobPattern under
 * the sandbox's budget. For a listing, listMatching runs Jim's own command without the pattern
 * word, so Jim returns every name, and then keeps the entries whose name matches. Array unset is
 * rebuilt here from the array's pairs. The commands fall back to callOriginal unchanged when the
 * pattern is trivial, the arguments take another shape or namespaces are involved. lsort only
 * rewrites its -command word into an apply lambda. A match that runs out of budget ends the
 * command through budget.stop().
 */
#include "ui/tcl/TclNameCommands.h"

#include <cstring>

#include "ui/tcl/GlobPattern.h"
#include "ui/tcl/TclJim.h"
#include "ui/tcl/TclMatchCommands.h"
#include "ui/tcl/TclSandbox.h"

namespace orvo {

namespace {

// A name's text without the leading colons of a qualified name, as Jim compares command names.
const char* unqualified(Jim_Obj* name, int* length) {
    // Only a name starting with '::' is stripped, and then of every leading colon: ':::x' becomes
    // 'x', while ':x' stays as it is.
    const char* text = Jim_GetString(name, length);
    if (*length >= 2 && text[0] == ':' && text[1] == ':') {
        while (*length > 0 && *text == ':') {
            ++text;
            --*length;
        }
    }
    return text;
}

// Jim's command without its last word (the pattern), then of its result (a list of groups of
// size elements) the groups whose first element matches the pattern.
int listMatching(Jim_Interp* interp, int argc, Jim_Obj* const* argv, int size, bool commandNames) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    Jim_Obj* const patternWord = argv[argc - 1];
    // Held by a reference while Jim's command runs without it, so that its text can still be read
    // afterwards.
    Jim_IncrRefCount(patternWord);
    // argc - 1 drops the pattern so that Jim lists everything: 'array get a x*' runs as 'array get
    // a'.
    const int code = command.callOriginal(interp, argc - 1, argv);
    if (code != JIM_OK) {
        Jim_DecrRefCount(interp, patternWord);
        return code;
    }
    int patternLength = 0;
    const char* patternText = commandNames ? unqualified(patternWord, &patternLength)
                                           : Jim_GetString(patternWord, &patternLength);
    const GlobPattern pattern(patternText, patternLength, false);
    Jim_DecrRefCount(interp, patternWord);
    Jim_Obj* const all = Jim_GetResult(interp);
    // Held while the matching entries are copied out, since Jim_SetResult at the end replaces the
    // interpreter's result.
    Jim_IncrRefCount(all);
    const int count = Jim_ListLength(interp, all);
    Jim_Obj* const matching = Jim_NewListObj(interp, nullptr, 0);
    TclBudget& budget = command.sandbox->budget();
    // With size 2 (array get) i steps over name and value pairs and tests only the names; a
    // trailing odd element is never read, because i + size must stay within count.
    for (int i = 0; i + size <= count; i += size) {
        int length = 0;
        Jim_Obj* const name = Jim_ListGetIndex(interp, all, i);
        const char* text = commandNames ? unqualified(name, &length) : Jim_GetString(name, &length);
        if (pattern.matches(text, length, &budget)) {
            for (int k = 0; k < size; ++k) {
                Jim_ListAppendElement(interp, matching, Jim_ListGetIndex(interp, all, i + k));
            }
        } else if (budget.spent()) {
            Jim_DecrRefCount(interp, all);
            Jim_FreeNewObj(interp, matching);
            return budget.stop();
        }
    }
    Jim_DecrRefCount(interp, all);
    Jim_SetResult(interp, matching);
    return JIM_OK;
}

// A pattern without glob characters, which Jim looks up directly.
bool isTrivial(Jim_Obj* pattern) { return std::strpbrk(Jim_String(pattern), "*[?\\") == nullptr; }

}  // namespace

int tclInfo(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    // "-nons" is how Jim's namespace support asks for a listing within a namespace.
    const int first = argc > 2 && std::strcmp(Jim_String(argv[1]), "-nons") == 0 ? 2 : 1;
    // Exactly one word must follow the subcommand: 'info commands x*' has argc 3 and first 1,
    // 'info -nons commands x*' has argc 4 and first 2; any other shape, or a pattern without glob
    // characters, goes to Jim untouched.
    if (argc - first != 2 || isTrivial(argv[argc - 1])) {
        return command.callOriginal(interp, argc, argv);
    }
    Jim_Obj* const sub = argv[first];
    // Minimum lengths as Jim's own lookup accepts them: 'info comm' and 'info pr' count, 'info co'
    // does not.
    const bool commands = abbreviates(sub, "commands", 4) || abbreviates(sub, "procs", 2);
    const bool variables = abbreviates(sub, "vars", 2) || abbreviates(sub, "globals", 1) ||
                           abbreviates(sub, "locals", 2);
    // Inside a namespace, or for a name of the global one, Jim hands the listing to its
    // namespace support, which comes back here with -nons.
    const bool namespaced = first == 1 && (Jim_Length(interp->framePtr->nsObj) > 0 ||
                                           std::strncmp(Jim_String(argv[argc - 1]), "::", 2) == 0);
    if ((!commands && !variables) || namespaced) {
        return command.callOriginal(interp, argc, argv);
    }
    // Command names are compared without their leading '::', variable names as written.
    return listMatching(interp, argc, argv, 1, commands);
}

int tclArray(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    // Only 'array sub name pattern' is handled here; a lone '*' matches every name, so Jim's own
    // command serves it.
    if (argc != 4 || std::strcmp(Jim_String(argv[3]), "*") == 0) {
        return command.callOriginal(interp, argc, argv);
    }
    if (abbreviates(argv[1], "names", 1)) {
        return listMatching(interp, argc, argv, 1, false);
    }
    if (abbreviates(argv[1], "get", 1)) {
        // array get lists names and values in turn, so a pair is kept or dropped together on its
        // name.
        return listMatching(interp, argc, argv, 2, false);
    }
    if (!abbreviates(argv[1], "unset", 1)) {
        return command.callOriginal(interp, argc, argv);
    }
    // As Jim: the array is set anew to the pairs whose names do not match.
    Jim_Obj* const array = Jim_GetVariable(interp, argv[2], JIM_NONE);
    // An array that does not exist leaves nothing to unset and the command succeeds.
    if (array == nullptr) {
        return JIM_OK;
    }
    int count = 0;
    Jim_Obj** const pairs = Jim_DictPairs(interp, array, &count);
    // When the value yields no pairs, the result is emptied and the variable is left unchanged.
    if (pairs == nullptr) {
        Jim_SetEmptyResult(interp);
        return JIM_OK;
    }
    int patternLength = 0;
    const char* patternText = Jim_GetString(argv[3], &patternLength);
    const GlobPattern pattern(patternText, patternLength, false);
    TclBudget& budget = command.sandbox->budget();
    Jim_Obj* const kept = Jim_NewDictObj(interp, nullptr, 0);
    for (int i = 0; i < count; i += 2) {
        int length = 0;
        const char* name = Jim_GetString(pairs[i], &length);
        if (!pattern.matches(name, length, &budget)) {
            // A name that fails to match is kept, unless the failure came from the spent budget:
            // then the new dict is freed and the variable is left as it was.
            if (budget.spent()) {
                Jim_FreeNewObj(interp, kept);
                return budget.stop();
            }
            Jim_DictAddElement(interp, kept, pairs[i], pairs[i + 1]);
        }
    }
    // The matching pairs are removed by replacing the whole variable with the dict of kept pairs.
    Jim_SetVariable(interp, argv[2], kept);
    return JIM_OK;
}

int tclLsort(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    int comparison = 0;
    // Scans the options before the last word (the list); -index and -stride take a value, which is
    // skipped so it is not read as an option. comparison ends as the index of -command's argument.
    for (int i = 1; i < argc - 1; ++i) {
        if (abbreviates(argv[i], "-command", 2)) {
            comparison = ++i;
        } else if (abbreviates(argv[i], "-index", 4) || abbreviates(argv[i], "-stride", 2)) {
            ++i;
        }
    }
    // No -command, a -command whose argument would be the list itself, or an empty command prefix:
    // Jim sorts as usual.
    if (comparison == 0 || comparison >= argc - 1 ||
        Jim_ListLength(interp, argv[comparison]) == 0) {
        return command.callOriginal(interp, argc, argv);
    }
    const Jim_Cmd* compare =
        Jim_GetCommand(interp, Jim_ListGetIndex(interp, argv[comparison], 0), JIM_NONE);
    // Only a command that is not a procedure is wrapped; a procedure, or a name that is not a
    // command, is passed on as it is.
    if (compare == nullptr || compare->isproc) {
        return command.callOriginal(interp, argc, argv);
    }
    // Called in the frame that called lsort, as Jim calls the command itself.
    Jim_Obj* const words[] = {Jim_NewStringObj(interp, "apply", -1),
                              Jim_NewStringObj(interp,
                                               "{compare a b} {uplevel 1 [linsert $compare end "
                                               "$a $b]}",
                                               -1),
                              argv[comparison]};
    // '-command {mycmp x}' becomes '-command {apply {{compare a b} {...}} {mycmp x}}': each
    // comparison calls the lambda with two elements, and the lambda runs 'mycmp x a b' one level
    // up.
    return command.callOriginal(interp, argc, argv,
                                {{comparison, Jim_NewListObj(interp, words, 3)}});
}

int tclDict(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    // Jim's dict takes its subcommands written out.
    if (argc == 4 && (std::strcmp(Jim_String(argv[1]), "keys") == 0 ||
                      std::strcmp(Jim_String(argv[1]), "values") == 0)) {
        // 'dict keys d pattern' and 'dict values d pattern': Jim lists every key or value and the
        // pattern is tested here, against the values themselves for values.
        return listMatching(interp, argc, argv, 1, false);
    }
    return command.callOriginal(interp, argc, argv);
}

}  // namespace orvo
