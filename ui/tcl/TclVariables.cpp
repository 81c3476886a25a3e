#include "ui/tcl/TclVariables.h"

#include <dlfcn.h>

#include <string>

#include "ui/tcl/TclJim.h"

namespace {

// The type Jim gives a word made of a name, "(", a variable and ")"; known once guarded.
const Jim_ObjType* interpolated = nullptr;

template <class Function>
Function* library(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// A name that borrows a script's word reads its own text from now on (the word is not touched).
void ownText(Jim_Interp* interp, Jim_Obj* name) {
    if (name->typePtr == interpolated && interpolated != nullptr && name->bytes != nullptr) {
        Jim_FreeIntRep(interp, name);
        name->typePtr = nullptr;
    }
}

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

// Why the link from name to target cannot be made; empty when it can (or when Jim's own checks
// will refuse it).
std::string refusal(Jim_Interp* interp, Jim_Obj* name, Jim_Obj* target, Jim_CallFrame* frame) {
    int length = 0;
    const char* text = Jim_GetString(name, &length);
    const Place link = placed(interp, text, length, interp->framePtr);
    text = Jim_GetString(target, &length);
    const Place to = placed(interp, text, length, frame);
    // Links to another frame close no cycle and lengthen no run; an element's name and an
    // existing variable are Jim's own errors.
    if (to.frame != link.frame || variableOf(interp, link).name != link.name) {
        return std::string();
    }
    const Jim_Var* existing = find(interp, link);
    if (existing != nullptr && existing->linkFramePtr == nullptr) {
        return std::string();
    }
    if (closesCycle(interp, link, to)) {
        return "can't upvar from variable to itself";
    }
    if (!isLinkWithin(existing, link.frame) &&
        linksWithin(link.frame) >= orvo::TCL_MAX_FRAME_LINKS) {
        return "can't link \"" + link.name + "\": a frame may hold " +
               std::to_string(orvo::TCL_MAX_FRAME_LINKS) + " links to its own variables";
    }
    return std::string();
}

}  // namespace

extern "C" Jim_Obj* Jim_GetVariable(Jim_Interp* interp, Jim_Obj* nameObjPtr, int flags) {
    static auto* const jim = library<Jim_Obj*(Jim_Interp*, Jim_Obj*, int)>("Jim_GetVariable");
    ownText(interp, nameObjPtr);
    return jim(interp, nameObjPtr, flags);
}

extern "C" int Jim_SetVariable(Jim_Interp* interp, Jim_Obj* nameObjPtr, Jim_Obj* valObjPtr) {
    static auto* const jim = library<int(Jim_Interp*, Jim_Obj*, Jim_Obj*)>("Jim_SetVariable");
    ownText(interp, nameObjPtr);
    return jim(interp, nameObjPtr, valObjPtr);
}

extern "C" int Jim_UnsetVariable(Jim_Interp* interp, Jim_Obj* nameObjPtr, int flags) {
    static auto* const jim = library<int(Jim_Interp*, Jim_Obj*, int)>("Jim_UnsetVariable");
    ownText(interp, nameObjPtr);
    return jim(interp, nameObjPtr, flags);
}

extern "C" int Jim_SetVariableLink(Jim_Interp* interp, Jim_Obj* nameObjPtr,
                                   Jim_Obj* targetNameObjPtr, Jim_CallFrame* targetCallFrame) {
    static auto* const jim =
        library<int(Jim_Interp*, Jim_Obj*, Jim_Obj*, Jim_CallFrame*)>("Jim_SetVariableLink");
    // The target is kept for as long as the link.
    ownText(interp, nameObjPtr);
    ownText(interp, targetNameObjPtr);
    const std::string refused = refusal(interp, nameObjPtr, targetNameObjPtr, targetCallFrame);
    if (!refused.empty()) {
        Jim_SetResultString(interp, refused.c_str(), static_cast<int>(refused.size()));
        return JIM_ERR;
    }
    return jim(interp, nameObjPtr, targetNameObjPtr, targetCallFrame);
}

bool orvo::guardVariables() {
    if (interpolated == nullptr) {
        Jim_Interp* probe = Jim_CreateInterp();
        Jim_RegisterCoreCommands(probe);
        if (Jim_Eval(probe, "set k a; set word d($k)") == JIM_OK) {
            interpolated = Jim_GetResult(probe)->typePtr;
        }
        Jim_FreeInterp(probe);
    }
    const auto ours = [](const char* name, void* definition) {
        return dlsym(RTLD_DEFAULT, name) == definition;
    };
    return interpolated != nullptr &&
           ours("Jim_GetVariable", reinterpret_cast<void*>(&Jim_GetVariable)) &&
           ours("Jim_SetVariable", reinterpret_cast<void*>(&Jim_SetVariable)) &&
           ours("Jim_UnsetVariable", reinterpret_cast<void*>(&Jim_UnsetVariable)) &&
           ours("Jim_SetVariableLink", reinterpret_cast<void*>(&Jim_SetVariableLink));
}
