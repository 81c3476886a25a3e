#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <utility>

#include "ui/tcl/TclBudget.h"

struct Jim_Interp;
struct Jim_Obj;

namespace orvo {

// What a document script may reach: nothing outside the interpreter (no file, environment,
// process or native code), and no more than a second of time per frame, shared by every script of
// the frame (input events, timers, page loads), and no more memory than TCL_MEMORY_LIMIT for all
// it holds. Scripts are never rewritten: the budget ends them through the interpreter's signal
// mask and refuses every command after a stop (see TclBudget). Single calls that would take minutes
// or all the memory are bounded: large results of string repeat, lrepeat, range, format, pack and
// join are refused; glob and regular expression matching cannot backtrack without end; string
// first, last, map, trim and split, the patterns of info, array and dict, and lsort -command are
// our own, linear or asking the budget as they go; variable links never close a cycle (see
// TclVariables.h). Main thread only.
//
// Adding a command a page script can reach:
// - Every command the sandbox removes, replaces or wraps has one row in COMMANDS
//   (TclSandbox.cpp); install() registers them all the same way, with the command's Installed
//   record as its private data (reach it through running(), never through Jim_CmdPrivData).
// - A replacing or wrapping procedure that loops, or runs for a time that grows with its input,
//   asks spent() as it goes and returns stop() once it is spent; one that evaluates script calls
//   Jim_EvalObj and returns what it returns (the stop travels as JIM_SIGNAL).
// - A result that can grow with its input is bounded (TclSizeCommands.h) before Jim builds it.
// - A wrap fails loudly: install() names every command it could not put itself in front of.
class TclSandbox {
public:
    TclSandbox();
    TclSandbox(const TclSandbox&) = delete;
    TclSandbox& operator=(const TclSandbox&) = delete;

    // After the core commands and extensions are registered (again). The names of commands it
    // could not wrap, separated by blanks (such a command is removed instead); empty when all
    // went well.
    std::string install(Jim_Interp* interp);

    // The scripts of one frame (input events, page loads of game code, timers) share one budget:
    // the end of the frame's last step, which holds a FrameEnd, gives the next frame its own.
    class FrameEnd {
    public:
        explicit FrameEnd(TclSandbox& sandbox) : sandbox_(sandbox) {}
        ~FrameEnd() {
            sandbox_.budget_.newFrame();
            sandbox_.stopReason_.clear();
        }
        FrameEnd(const FrameEnd&) = delete;
        FrameEnd& operator=(const FrameEnd&) = delete;

    private:
        TclSandbox& sandbox_;
    };

    // Around every script the engine runs; the outermost one starts the frame's budget window.
    class Script {
    public:
        explicit Script(TclSandbox& sandbox);
        ~Script();
        Script(const Script&) = delete;
        Script& operator=(const Script&) = delete;

        bool isOutermost() const { return outermost_; }
        // The script, which ended with code, was stopped (counted once).
        bool stopped(int code);

    private:
        TclSandbox& sandbox_;
        bool outermost_;
    };

    // The budget of the running frame is spent: what starts now is stopped.
    bool spent() const { return budget_.spent(); }
    // How many scripts were stopped so far.
    unsigned stops() const { return stops_; }
    // What the log line of a stopped script says.
    std::string stoppedText() const;
    // Stops the running script and spends the frame's budget for a reason that the stop's log
    // line gives; returns the code that ends the evaluation.
    int stopFor(const std::string& reason);
    void setBudget(TclBudget::Clock::duration length) { budget_.setLength(length); }
    TclBudget& budget() { return budget_; }

    // One command the sandbox removes, replaces (registers a command of its own under the name)
    // or wraps (puts a command of its own in front of Jim's, which it may call).
    typedef int Procedure(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
    struct Command {
        enum Kind { REMOVED, REPLACED, WRAPPED };
        const char* name;
        Kind kind;
        Procedure* procedure;
    };

    // The private data of every command the sandbox registers.
    struct Installed {
        const Command* command;
        TclSandbox* sandbox;
        // The wrapped command of Jim (wrapped commands only).
        Procedure* original;
        void* originalData;

        int callOriginal(Jim_Interp* interp, int argc, Jim_Obj* const* argv) const;
        // The same with some words replaced (by values already worked out), as pairs of the
        // word's index and its new object.
        int callOriginal(Jim_Interp* interp, int argc, Jim_Obj* const* argv,
                         std::initializer_list<std::pair<int, Jim_Obj*>> replaced) const;
    };
    // The command of the sandbox running now.
    static const Installed& running(Jim_Interp* interp);

private:
    // False when the command is not one of Jim's native commands that can be wrapped.
    bool wrap(Jim_Interp* interp, Installed& installed);

    TclBudget budget_;
    int scripts_ = 0;
    unsigned stops_ = 0;
    std::string stopReason_;
    // Stable addresses: the interpreter holds them.
    std::deque<Installed> installed_;
};

}  // namespace orvo
