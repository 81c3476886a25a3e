#pragma once

struct Jim_Interp;
struct Jim_Obj;

namespace orvo {

// regexp and regsub as Jim has them (the same options, results and errors; lsearch -regexp and
// switch -regexp call regexp by name), matched by TclRegexp under a match limit. regsub -all with
// a pattern that matches the empty string steps on by one character, as Tcl does, where Jim
// 0.81 appends the replacement for ever. Matching with -all goes on only while the budget lasts.
// Commands of the sandbox (see TclSandbox).
int tclRegexp(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclRegsub(Jim_Interp* interp, int argc, Jim_Obj* const* argv);

}  // namespace orvo
