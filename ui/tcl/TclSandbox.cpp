/*
 * Builds the sandbox's command table and installs it into a Jim interpreter, with one Installed
 * record per row of COMMANDS whose address becomes the private data of the command registered
 * under that name. Removed names are deleted and replaced names are registered outright. Wrapped
 * names get the sandbox procedure put in front of Jim's native command, whose procedure and data
 * are kept so that callOriginal can still run it. Script objects count nested scripts and open and
 * close the budget around each one. stopFor and stoppedText turn the cause of a stop into its log
 * line. install reads the current definitions, so it runs after the commands it wraps exist.
 */
#include "ui/tcl/TclSandbox.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/time/ScriptTimeLimit.h"
#include "ui/tcl/TclJim.h"
#include "ui/tcl/TclLoopCommands.h"
#include "ui/tcl/TclMatchCommands.h"
#include "ui/tcl/TclMemory.h"
#include "ui/tcl/TclNameCommands.h"
#include "ui/tcl/TclPackageCommand.h"
#include "ui/tcl/TclRegexpCommands.h"
#include "ui/tcl/TclSizeCommands.h"
#include "ui/tcl/TclStringCommands.h"
#include "ui/tcl/TclVariables.h"

namespace orvo {

namespace {

// catch and try: once the budget is spent they do not start, and a stop they caught is raised
// again as soon as they return (the budget also seals the interpreter when they catch it).
int catchingCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const TclSandbox::Installed& command = TclSandbox::running(interp);
    TclBudget& budget = command.sandbox->budget();
    // Checked before the call, so a spent budget never lets a caught script start.
    if (budget.spent()) {
        return budget.stop();
    }
    const int code = command.callOriginal(interp, argc, argv);
    // catch would turn a stop raised inside it into an ordinary result, so a spent budget after
    // the call replaces that result with a fresh stop.
    return budget.spent() ? budget.stop() : code;
}

typedef TclSandbox::Command Command;

// install walks these rows in this order, and installed_ holds one record per row in the same
// order.
const Command COMMANDS[] = {
    // Commands that reach outside the interpreter: files (source), the process environment (env)
    // and the process itself (exit).
    {"source", Command::REMOVED, nullptr},        {"env", Command::REMOVED, nullptr},
    {"exit", Command::REMOVED, nullptr},          {"while", Command::REPLACED, tclWhile},
    {"for", Command::REPLACED, tclFor},           {"loop", Command::REPLACED, tclLoop},
    {"foreach", Command::REPLACED, tclForeach},   {"lmap", Command::REPLACED, tclLmap},
    {"time", Command::REPLACED, tclTime},         {"package", Command::REPLACED, tclPackage},
    {"regexp", Command::REPLACED, tclRegexp},     {"regsub", Command::REPLACED, tclRegsub},
    {"catch", Command::WRAPPED, catchingCommand}, {"try", Command::WRAPPED, catchingCommand},
    {"lrepeat", Command::WRAPPED, tclLrepeat},    {"range", Command::WRAPPED, tclRange},
    {"format", Command::WRAPPED, tclFormat},      {"pack", Command::WRAPPED, tclPack},
    {"join", Command::WRAPPED, tclJoin},          {"string", Command::WRAPPED, tclString},
    {"lsearch", Command::WRAPPED, tclLsearch},    {"switch", Command::WRAPPED, tclSwitch},
    {"split", Command::WRAPPED, tclSplit},        {"info", Command::WRAPPED, tclInfo},
    {"array", Command::WRAPPED, tclArray},        {"dict", Command::WRAPPED, tclDict},
    {"lsort", Command::WRAPPED, tclLsort},
};

// The name object holds a reference across the call so that Jim does not free it mid-call; the
// return code is ignored, so a name with no command is passed over silently.
void deleteCommand(Jim_Interp* interp, const char* name) {
    Jim_Obj* command = Jim_NewStringObj(interp, name, -1);
    Jim_IncrRefCount(command);
    Jim_DeleteCommand(interp, command);
    Jim_DecrRefCount(interp, command);
}

}  // namespace

// The records are made once; install can run again and reuses them, and Jim keeps pointing at the
// same addresses.
TclSandbox::TclSandbox() : budget_(SCRIPT_TIME_LIMIT) {
    for (const Command& command : COMMANDS) {
        // original and originalData stay null until wrap fills them, and REPLACED and REMOVED rows
        // never use them.
        installed_.push_back(Installed{&command, this, nullptr, nullptr});
    }
}

int TclSandbox::Installed::callOriginal(Jim_Interp* interp, int argc, Jim_Obj* const* argv) const {
    // Commands with subcommand tables find them through the interpreter.
    interp->cmdPrivData = originalData;
    return original(interp, argc, argv);
}

int TclSandbox::Installed::callOriginal(
    Jim_Interp* interp, int argc, Jim_Obj* const* argv,
    std::initializer_list<std::pair<int, Jim_Obj*>> replaced) const {
    // A copy, because argv belongs to the caller; only the copy's words are swapped, and each
    // index must be below argc since it goes unchecked.
    std::vector<Jim_Obj*> words(argv, argv + argc);
    for (const auto& word : replaced) {
        words[static_cast<std::size_t>(word.first)] = word.second;
        // The new objects are fresh, so the increment keeps them alive through the call and the
        // decrement afterwards frees them. For example, lrepeat 1+2 x reaches Jim as lrepeat 3 x,
        // so the expression is evaluated only once.
        Jim_IncrRefCount(word.second);
    }
    const int code = callOriginal(interp, argc, words.data());
    for (const auto& word : replaced) {
        Jim_DecrRefCount(interp, word.second);
    }
    return code;
}

const TclSandbox::Installed& TclSandbox::running(Jim_Interp* interp) {
    // The pointer is the one install passed to Jim_CreateCommand, so this is only meaningful
    // inside a command the sandbox registered.
    return *static_cast<const Installed*>(Jim_CmdPrivData(interp));
}

bool TclSandbox::wrap(Jim_Interp* interp, Installed& installed) {
    const Command& command = *installed.command;
    Jim_Obj* name = Jim_NewStringObj(interp, command.name, -1);
    Jim_IncrRefCount(name);
    // JIM_NONE keeps a missing command from leaving an error in the interpreter's result.
    const Jim_Cmd* current = Jim_GetCommand(interp, name, JIM_NONE);
    Jim_DecrRefCount(interp, name);
    if (current != nullptr && !current->isproc && current->u.native.privData == &installed) {
        // Still wrapped: the command was not registered again.
        return true;
    }
    // A procedure, or data that the replaced command would free, cannot be called from here.
    if (current == nullptr || current->isproc || current->u.native.delProc != nullptr) {
        return false;
    }
    // The wrapped procedure and its data are kept, then the sandbox procedure is registered with
    // no delete procedure of its own.
    installed.original = current->u.native.cmdProc;
    installed.originalData = current->u.native.privData;
    Jim_CreateCommand(interp, command.name, command.procedure, &installed, nullptr);
    return true;
}

std::string TclSandbox::install(Jim_Interp* interp) {
    // The budget is attached first, so the sandbox's commands have their budget from the start.
    budget_.attach(interp);
    std::string failed;
    for (Installed& installed : installed_) {
        const Command& command = *installed.command;
        // Registered whether or not Jim had a command of that name.
        if (command.kind == Command::REPLACED) {
            Jim_CreateCommand(interp, command.name, command.procedure, &installed, nullptr);
        } else if (command.kind == Command::REMOVED || !wrap(interp, installed)) {
            deleteCommand(interp, command.name);
            if (command.kind == Command::WRAPPED) {
                // With two failures the result reads, for example, "format string".
                failed += (failed.empty() ? "" : " ") + std::string(command.name);
            }
        }
    }
    // Without the guards on variables, upvar 0 x(a) x would crash the program.
    if (!guardVariables()) {
        deleteCommand(interp, "upvar");
        failed += (failed.empty() ? "" : " ") + std::string("upvar");
    }
    return failed;
}

TclSandbox::Script::Script(TclSandbox& sandbox)
    : sandbox_(sandbox), outermost_(sandbox.scripts_++ == 0) {
    // Each open is matched by the close in the destructor, so Scripts must end in reverse order of
    // creation.
    sandbox_.budget_.open();
}

TclSandbox::Script::~Script() {
    --sandbox_.scripts_;
    sandbox_.budget_.close();
}

bool TclSandbox::Script::stopped(int code) {
    // Counted only when a failing code meets a spent budget; an error while time remains is not a
    // stop.
    const bool stopped = code != JIM_OK && sandbox_.budget_.spent();
    sandbox_.stops_ += stopped ? 1 : 0;
    return stopped;
}

int TclSandbox::stopFor(const std::string& reason) {
    // Kept until FrameEnd clears it, so stoppedText gives this reason ahead of memory and time.
    stopReason_ = reason;
    return budget_.stop();
}

std::string TclSandbox::stoppedText() const {
    // The causes are checked in order: an explicit reason, then memory, then the time length.
    if (!stopReason_.empty()) {
        return "script was stopped: " + stopReason_;
    }
    if (budget_.stoppedForMemory()) {
        // The shift turns the byte limit into whole MiB, dropping any fraction.
        return "script was stopped: page scripts hold more than " +
               std::to_string(TCL_MEMORY_LIMIT >> 20) + " MiB";
    }
    const double seconds = std::chrono::duration<double>(budget_.getLength()).count();
    char text[80];
    std::snprintf(text, sizeof(text), "script ran longer than %g second%s and was stopped", seconds,
                  seconds == 1.0 ? "" : "s");
    return text;
}

}  // namespace orvo
