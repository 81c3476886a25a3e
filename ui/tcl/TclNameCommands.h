#pragma once

struct Jim_Interp;
struct Jim_Obj;

namespace orvo {

// The listings that take a glob pattern (info commands, procs, vars, globals and locals; array
// names, get and unset; dict keys and values) as Jim has them, except that the pattern is
// matched by GlobPattern: Jim's matcher backtracks, and a few stars against long names hold a
// command for minutes. Jim lists every name, and the pattern picks among them here.
// Commands of the sandbox (see TclSandbox).
int tclInfo(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclArray(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclDict(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
// lsort as Jim has it; a comparison command that is not a procedure runs inside a lambda, so
// that the budget is looked at after every comparison (Jim calls such a command directly, and a
// sort of two million elements would run on for minutes).
int tclLsort(Jim_Interp* interp, int argc, Jim_Obj* const* argv);

}  // namespace orvo
