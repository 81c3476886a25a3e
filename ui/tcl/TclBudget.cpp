#include "ui/tcl/TclBudget.h"

#include <algorithm>
#include <csignal>
#include <system_error>

#include "ui/tcl/TclJim.h"
#include "ui/tcl/TclMemory.h"

namespace orvo {

namespace {

// The interpreter has no signal handling of its own (the signal extension is not loaded), so
// this bit of the mask is ours alone.
constexpr jim_wide STOP_BIT = static_cast<jim_wide>(1) << SIGXCPU;

// How soon a stop that a script cleared is raised again.
constexpr std::chrono::milliseconds RAISE_AGAIN(1);

// The name under which the refusing trace command is registered while the interpreter is sealed
// (when no script can list or call it). Qualified, so that Jim finds the global command from
// inside any namespace, never a page's command of the same name there.
const char* const REFUSAL = "::\x01stopped";

// Jim invokes the trace command one level deeper than the command it traces, and refuses any
// invocation at its eval depth limit, dropping the trace: while sealed, the limit is this much
// higher, so that the refusal runs even for a command invoked at the limit itself (no deeper
// command runs while sealed).
constexpr int REFUSAL_DEPTH = 2;

const char* const ASSOCIATION = "orvo.budget";

// The budget whose window is open (main thread).
TclBudget* openBudget = nullptr;

TclBudget* budgetOf(Jim_Interp* interp) {
    return static_cast<TclBudget*>(Jim_GetAssocData(interp, ASSOCIATION));
}

}  // namespace

TclBudget::TclBudget(Clock::duration length) : length_(length), remaining_(length) {}

TclBudget::~TclBudget() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (watchdog_.joinable()) {
        watchdog_.join();
    }
    if (openBudget == this) {
        openBudget = nullptr;
    }
}

void TclBudget::attach(Jim_Interp* interp) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        interp_ = interp;
    }
    // Jim keeps the first association under a name (and leaks a second one).
    Jim_DeleteAssocData(interp, ASSOCIATION);
    Jim_SetAssocData(interp, ASSOCIATION, nullptr, this);
    // Jim's try and catch call this when they catch a signal, before they run anything else.
    interp->signal_set_result = caughtSignal;
    if (watchdog_.joinable()) {
        return;
    }
    try {
        watchdog_ = std::thread(&TclBudget::watch, this);
        watching_ = true;
    } catch (const std::system_error&) {
        // Without the thread, loops still stop by the clock; code that loops through
        // procedures alone does not.
    }
}

void TclBudget::open() {
    if (windows_++ > 0 || interp_ == nullptr) {
        return;
    }
    openBudget = this;
    ++interp_->signal_level;
    if (overMemory()) {
        stoppedForMemory_ = true;
        spent_.store(true, std::memory_order_relaxed);
    } else if (remaining_ <= Clock::duration::zero()) {
        spent_.store(true, std::memory_order_relaxed);
    }
    bool wasIdle = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deadline_ = Clock::now() + remaining_;
        armed_ = true;
        wasIdle = idle_;
    }
    if (wasIdle) {
        wake_.notify_one();
    }
}

void TclBudget::close() {
    if (windows_ == 0 || --windows_ > 0 || interp_ == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
        remaining_ = spent_.load(std::memory_order_relaxed)
                         ? Clock::duration::zero()
                         : std::max(Clock::duration::zero(), deadline_ - Clock::now());
    }
    unseal();
    // No raise can follow: the watchdog raises only while armed.
    __atomic_store_n(&interp_->sigmask, 0, __ATOMIC_RELAXED);
    --interp_->signal_level;
    openBudget = nullptr;
}

void TclBudget::newFrame() {
    std::lock_guard<std::mutex> lock(mutex_);
    remaining_ = length_;
    stoppedForMemory_ = false;
    spent_.store(false, std::memory_order_relaxed);
}

bool TclBudget::clockSpent() const { return windows_ > 0 && Clock::now() >= deadline_; }

bool TclBudget::overMemory() const { return tclMemoryInUse() > TCL_MEMORY_LIMIT; }

int TclBudget::stop() {
    spent_.store(true, std::memory_order_relaxed);
    raiseMask();
    seal();
    return JIM_SIGNAL;
}

void TclBudget::memoryPassed() {
    if (openBudget != nullptr) {
        openBudget->stoppedForMemory_ = true;
        openBudget->spent_.store(true, std::memory_order_relaxed);
        openBudget->raiseMask();
    }
}

void TclBudget::raiseMask() {
    // Jim reads the mask without synchronisation, as it does when its own signal handlers write
    // it; an aligned word, written whole.
    __atomic_fetch_or(&interp_->sigmask, STOP_BIT, __ATOMIC_RELAXED);
}

void TclBudget::seal() {
    if (sealed_ || windows_ == 0) {
        return;
    }
    // Jim calls the trace command before every command it invokes, and invokes none whose trace
    // fails. The interpreter's own trace (xtrace) waits, unchanged, until the window closes.
    sealed_ = true;
    Jim_CreateCommand(interp_, REFUSAL, refuse, nullptr, nullptr);
    refusal_ = Jim_NewStringObj(interp_, REFUSAL, -1);
    Jim_IncrRefCount(refusal_);
    savedTrace_ = interp_->traceCmdObj;
    interp_->traceCmdObj = refusal_;
    Jim_IncrRefCount(refusal_);
    interp_->maxEvalDepth += REFUSAL_DEPTH;
}

void TclBudget::unseal() {
    if (!sealed_) {
        return;
    }
    sealed_ = false;
    interp_->maxEvalDepth -= REFUSAL_DEPTH;
    // We hold one reference to the refusal; one more is the interpreter's, unless Jim dropped the
    // trace (and the reference with it). A trace callback of the page that was running when the
    // seal came and ended well put its own command back over the refusal without releasing it.
    const Jim_Obj* const trace = interp_->traceCmdObj;
    if (refusal_->refCount > 1) {
        Jim_DecrRefCount(interp_, refusal_);
    }
    if (trace == refusal_ || trace == nullptr) {
        interp_->traceCmdObj = savedTrace_;
    } else if (savedTrace_ != nullptr) {
        // The trace the page set last stays.
        Jim_DecrRefCount(interp_, savedTrace_);
    }
    savedTrace_ = nullptr;
    Jim_DeleteCommand(interp_, refusal_);
    Jim_DecrRefCount(interp_, refusal_);
    refusal_ = nullptr;
}

int TclBudget::refuse(Jim_Interp* interp, int, Jim_Obj* const*) {
    TclBudget* budget = budgetOf(interp);
    // Jim drops a trace that fails: this one stays until the window closes.
    interp->traceCmdObj = budget->refusal_;
    Jim_IncrRefCount(budget->refusal_);
    return JIM_SIGNAL;
}

int TclBudget::caughtSignal(Jim_Interp* interp, long long mask) {
    TclBudget* budget = budgetOf(interp);
    if (budget != nullptr && budget->spent()) {
        budget->stop();
    }
    // What Jim's catch gives without the hook.
    Jim_SetResultInt(interp, mask);
    return JIM_OK;
}

void TclBudget::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        if (!armed_) {
            idle_ = true;
            wake_.wait(lock);
            idle_ = false;
        } else if (Clock::now() < deadline_) {
            // A later window moves the deadline; this wakes at the old one and waits again.
            wake_.wait_until(lock, deadline_);
        } else {
            spent_.store(true, std::memory_order_relaxed);
            raiseMask();
            wake_.wait_for(lock, RAISE_AGAIN);
        }
    }
}

}  // namespace orvo
