#include "ui/tcl/TclVariableLink.h"

#include <dlfcn.h>

#include <string>

#include "ui/tcl/TclJim.h"

namespace {

typedef int Link(Jim_Interp* interp, Jim_Obj* name, Jim_Obj* target, Jim_CallFrame* frame);

// A name and the frame it lives in: a qualified name is global, as Jim resolves it.
struct Place {
    Jim_CallFrame* frame;
    std::string name;
};

Place placed(Jim_Interp* interp, const char* text, int length, Jim_CallFrame* frame) {
    if (length >= 2 && text[0] == ':' && text[1] == ':') {
        while (length > 0 && *text == ':') {
            ++text;
            --length;
        }
        frame = interp->topFramePtr;
    }
    return Place{frame, std::string(text, static_cast<std::size_t>(length))};
}

// The variable a name leads to: an array element's is its array, in the same frame.
Place variableOf(Jim_Interp* interp, const Place& place) {
    const std::size_t open = place.name.find('(');
    if (place.name.empty() || place.name.back() != ')' || open == std::string::npos) {
        return place;
    }
    return placed(interp, place.name.data(), static_cast<int>(open), place.frame);
}

// As Jim looks a name up: the frame's variables, then its procedure's static ones.
Jim_Var* find(Jim_Interp* interp, const Place& place) {
    Jim_Obj* key = Jim_NewStringObj(interp, place.name.data(), static_cast<int>(place.name.size()));
    Jim_IncrRefCount(key);
    Jim_HashEntry* entry = Jim_FindHashEntry(&place.frame->vars, key);
    if (entry == nullptr && place.frame->staticVars != nullptr) {
        entry = Jim_FindHashEntry(place.frame->staticVars, key);
    }
    Jim_DecrRefCount(interp, key);
    return entry != nullptr ? static_cast<Jim_Var*>(Jim_GetHashEntryVal(entry)) : nullptr;
}

bool isLinkWithin(const Jim_Var* variable, const Jim_CallFrame* frame) {
    return variable != nullptr && variable->linkFramePtr == frame;
}

// Whether the chain from target, within link's frame, comes back to link.
bool closesCycle(Jim_Interp* interp, const Place& link, Place target) {
    // A run within one frame is no longer than the links the frame holds.
    for (int hops = 0; hops <= orvo::TCL_MAX_FRAME_LINKS; ++hops) {
        const Place variable = variableOf(interp, target);
        if (variable.frame != link.frame) {
            return false;
        }
        if (variable.name == link.name) {
            return true;
        }
        const Jim_Var* next = find(interp, variable);
        if (!isLinkWithin(next, link.frame)) {
            return false;
        }
        int length = 0;
        const char* text = Jim_GetString(next->objPtr, &length);
        target = placed(interp, text, length, link.frame);
    }
    return true;
}

int linksWithin(Jim_CallFrame* frame) {
    int links = 0;
    Jim_HashTableIterator* iterator = Jim_GetHashTableIterator(&frame->vars);
    for (Jim_HashEntry* entry = Jim_NextHashEntry(iterator);
         entry != nullptr && links < orvo::TCL_MAX_FRAME_LINKS;
         entry = Jim_NextHashEntry(iterator)) {
        links += isLinkWithin(static_cast<Jim_Var*>(Jim_GetHashEntryVal(entry)), frame) ? 1 : 0;
    }
    Jim_FreeHashTableIterator(iterator);
    return links;
}

}  // namespace

extern "C" int Jim_SetVariableLink(Jim_Interp* interp, Jim_Obj* nameObjPtr,
                                   Jim_Obj* targetNameObjPtr, Jim_CallFrame* targetCallFrame) {
    static Link* const jimLink = reinterpret_cast<Link*>(dlsym(RTLD_NEXT, "Jim_SetVariableLink"));
    if (jimLink == nullptr) {
        Jim_SetResultString(interp, "variable links are not available", -1);
        return JIM_ERR;
    }
    int length = 0;
    const char* text = Jim_GetString(nameObjPtr, &length);
    const Place link = placed(interp, text, length, interp->framePtr);
    text = Jim_GetString(targetNameObjPtr, &length);
    const Place target = placed(interp, text, length, targetCallFrame);
    // Links to another frame close no cycle and lengthen no run; an element's name and an
    // existing variable are Jim's own errors.
    if (target.frame != link.frame || variableOf(interp, link).name != link.name) {
        return jimLink(interp, nameObjPtr, targetNameObjPtr, targetCallFrame);
    }
    const Jim_Var* existing = find(interp, link);
    if (existing != nullptr && existing->linkFramePtr == nullptr) {
        return jimLink(interp, nameObjPtr, targetNameObjPtr, targetCallFrame);
    }
    if (closesCycle(interp, link, target)) {
        Jim_SetResultString(interp, "can't upvar from variable to itself", -1);
        return JIM_ERR;
    }
    if (!isLinkWithin(existing, link.frame) &&
        linksWithin(link.frame) >= orvo::TCL_MAX_FRAME_LINKS) {
        const std::string refusal = "can't link \"" + link.name + "\": a frame may hold " +
                                    std::to_string(orvo::TCL_MAX_FRAME_LINKS) +
                                    " links to its own variables";
        Jim_SetResultString(interp, refusal.c_str(), static_cast<int>(refusal.size()));
        return JIM_ERR;
    }
    return jimLink(interp, nameObjPtr, targetNameObjPtr, targetCallFrame);
}

bool orvo::variableLinksBounded() {
    return dlsym(RTLD_DEFAULT, "Jim_SetVariableLink") ==
           reinterpret_cast<void*>(&Jim_SetVariableLink);
}
