#pragma once

struct Jim_Interp;

namespace orvo {

// Two faults of Jim 0.81 in its variables, each of which a page script could use to crash the
// program, are mended by definitions in TclVariables.cpp that take the library's place in the
// whole process (libjim calls its own exported functions through its procedure linkage table),
// as TclMemory.cpp does for the allocator:
// - Jim follows a chain of variable links (upvar, global, variable, &arguments) by recursion,
//   one call per link, and nothing stops a chain that returns to its start through an array
//   element (upvar 0 x(a) x): reading it overflows the stack. Jim_SetVariableLink refuses the
//   links that would close a cycle. A link to another frame leads to a frame nearer the global
//   one, so a chain is a run of links within each frame it passes; a frame may hold this many
//   links to its own variables, which bounds any chain to a depth the stack holds.
// - A word such as d($k) is made as an object that borrows the script's own word for d, which
//   is freed with the script; kept beyond it (as an upvar target, or a variable's value) and then
//   used as a variable name, it reads freed memory. Jim_GetVariable, Jim_SetVariable and
//   Jim_UnsetVariable make such a name read its own text instead.
constexpr int TCL_MAX_FRAME_LINKS = 64;

// Learns how Jim marks those words (once, before any page script runs); false when this
// process's variable functions are not the ones above (the program must export them).
bool guardVariables();

}  // namespace orvo
