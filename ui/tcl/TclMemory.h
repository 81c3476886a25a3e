#pragma once

#include <cstddef>

namespace orvo {

// Jim Tcl allocates through Jim_Alloc, Jim_Realloc, Jim_Free and Jim_StrDup, which libjim calls
// through its procedure linkage table: the definitions in TclMemory.cpp take the library's place
// in the whole process and count what every interpreter holds. Jim does not check its
// allocations (a failed one is a wild write), so the count is a bound the budget enforces rather
// than one the allocator refuses: past it, the running script is stopped at its next command and
// no script starts while the count stays above it.
constexpr std::size_t TCL_MEMORY_LIMIT = static_cast<std::size_t>(256) << 20;

// Bytes held through the functions above.
std::size_t tclMemoryInUse();

}  // namespace orvo
