#pragma once

struct Jim_Interp;
struct Jim_Obj;

namespace orvo {

// while, for, loop, foreach, lmap and time as Jim has them, except that each turn first asks the
// budget: a loop whose body runs no command (while 1 {}) is stopped too. The bodies are the
// caller's own objects, evaluated as they are. Commands of the sandbox (see TclSandbox).
int tclWhile(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclFor(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclLoop(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclForeach(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclLmap(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
int tclTime(Jim_Interp* interp, int argc, Jim_Obj* const* argv);

}  // namespace orvo
