#pragma once

struct Jim_Interp;
struct Jim_Obj;

namespace orvo {

// string (match and repeat), lsearch and switch as Jim has them, except that glob patterns are
// matched by GlobPattern (Jim's matcher backtracks: a few stars against a few dozen characters
// take minutes) and string repeat is bounded like the other commands that build large results.
// Commands of the sandbox (see TclSandbox).
int tclString(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclLsearch(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclSwitch(Jim_Interp* interp, int argc, Jim_Obj* const* argv);

// word is an abbreviation of name that Jim's lookup takes for it: at least shortest characters.
bool abbreviates(Jim_Obj* word, const char* name, int shortest);

}  // namespace orvo
