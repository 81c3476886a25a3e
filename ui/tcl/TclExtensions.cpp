/*
 * Registers Jim's core commands, then the package, array, namespace, pack and regexp extensions,
 * on the given interpreter; nothing else is registered here.
 */
#include "ui/tcl/TclExtensions.h"

#include <jim.h>

extern "C" {
int Jim_arrayInit(Jim_Interp* interp);
int Jim_namespaceInit(Jim_Interp* interp);
int Jim_packInit(Jim_Interp* interp);
int Jim_packageInit(Jim_Interp* interp);
int Jim_regexpInit(Jim_Interp* interp);
}

namespace orvo {

void registerPageExtensions(Jim_Interp* interp) {
    Jim_RegisterCoreCommands(interp);
    Jim_packageInit(interp);
    Jim_arrayInit(interp);
    Jim_namespaceInit(interp);
    Jim_packInit(interp);
    Jim_regexpInit(interp);
}

}  // namespace orvo
