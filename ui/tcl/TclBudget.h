#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct Jim_Interp;
struct Jim_Obj;

namespace orvo {

// The time the scripts of one frame may take together: only time inside windows (the scripts the
// engine runs; nested windows belong to the outermost) is counted, and newFrame() gives the whole
// length back. Once the frame's time is spent, a watchdog thread sets a flag and raises the
// interpreter's signal mask, which Jim looks at after every command while a window is open (as
// it does for its own signal handling), so the running evaluation ends command by command with
// JIM_SIGNAL; it raises the mask again every millisecond until the window closes. The first time
// the main thread sees the stop (a loop's check, a catch or try that caught it), it seals the
// interpreter: until the outermost window closes, every command is refused, so neither a handler
// nor a finally body nor anything else can start new work. Loops that run no command in their
// body ask spent() each turn. Windows are opened and closed on the main thread only.
class TclBudget {
public:
    typedef std::chrono::steady_clock Clock;

    explicit TclBudget(Clock::duration length);
    ~TclBudget();
    TclBudget(const TclBudget&) = delete;
    TclBudget& operator=(const TclBudget&) = delete;

    // The interpreter whose mask the budget raises; starts the watchdog.
    void attach(Jim_Interp* interp);

    void open();
    void close();
    // The next frame has the whole length again.
    void newFrame();
    // The frame's time is spent, or the interpreters hold more memory than they may.
    bool spent() const {
        return spent_.load(std::memory_order_relaxed) || (!watching_ && clockSpent());
    }
    bool overMemory() const;
    // The frame's stop came from the memory bound rather than the time.
    bool stoppedForMemory() const { return stoppedForMemory_; }
    // Raises the mask, seals the interpreter while a window is open, and returns the code that
    // ends an evaluation.
    int stop();
    // For windows opened later.
    void setLength(Clock::duration length) { length_ = remaining_ = length; }
    Clock::duration getLength() const { return length_; }

    // Called by the allocation functions when the interpreters' memory passes its bound.
    static void memoryPassed();

private:
    void watch();
    void raiseMask();
    bool clockSpent() const;
    void seal();
    void unseal();
    static int refuse(Jim_Interp* interp, int argc, Jim_Obj* const* argv);
    static int caughtSignal(Jim_Interp* interp, long long mask);

    Jim_Interp* interp_ = nullptr;
    Clock::duration length_;
    Clock::duration remaining_;
    int windows_ = 0;
    bool watching_ = false;
    std::atomic<bool> spent_{false};
    // While sealed: the trace command that refuses every command, and the interpreter's own.
    Jim_Obj* refusal_ = nullptr;
    Jim_Obj* savedTrace_ = nullptr;
    bool sealed_ = false;
    bool stoppedForMemory_ = false;

    // Shared with the watchdog.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool armed_ = false;
    bool idle_ = false;
    bool quit_ = false;
    Clock::time_point deadline_;
    std::thread watchdog_;
};

}  // namespace orvo
