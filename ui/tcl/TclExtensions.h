#pragma once

struct Jim_Interp;

namespace orvo {

// Registers Jim's core commands and the extensions a page interpreter has (package, array,
// namespace, pack, regexp), and no others: no file, process or channel access.
void registerPageExtensions(Jim_Interp* interp);

}  // namespace orvo
