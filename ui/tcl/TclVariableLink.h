#pragma once

namespace orvo {

// Jim follows a chain of variable links (upvar, global, variable, namespace upvar, &arguments)
// by recursion, one call per link, and nothing stops a chain that returns to its start through
// an array element (upvar 0 x(a) x): reading such a variable overflows the stack. Every link is
// made through Jim_SetVariableLink, which libjim calls through its procedure linkage table; the
// definition in TclVariableLink.cpp takes the library's place in the whole process and refuses
// the links that would close a cycle. A link to another frame leads to a frame nearer the global
// one, so a chain is a run of links within each frame it passes; a frame may hold this many links
// to its own variables, which bounds any chain to a depth the stack holds with room to spare.
constexpr int TCL_MAX_FRAME_LINKS = 64;

// Whether the links of this process are the bounded ones (the program exports the definition).
bool variableLinksBounded();

}  // namespace orvo
