#pragma once

struct Jim_Interp;
struct Jim_Obj;

namespace orvo {

// Jim's package command over the packages the interpreter provides itself: require finds a
// package that was provided (by an extension or a script) and never reads a file or loads a
// library, however the subcommand is abbreviated. A command of the sandbox (see TclSandbox).
int tclPackage(Jim_Interp* interp, int argc, Jim_Obj* const* argv);

}  // namespace orvo
