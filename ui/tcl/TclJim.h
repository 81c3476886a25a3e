#pragma once

// Jim Tcl for the sandbox's files that read the interpreter's own fields (the signal mask, the
// trace command, the package table, command records): they are laid out as in Jim 0.81, and
// another version must be checked against them before it is built.
#include <jim.h>

static_assert(JIM_VERSION == 81, "the page-script sandbox reads Jim Tcl 0.81's internals");
