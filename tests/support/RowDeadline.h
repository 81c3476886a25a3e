#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace trellin_test {

// A table row whose script the code under test must stop. When the row runs on past its deadline
// (the stop is broken, and the script would run for ever), the program says which row it was
// and ends at once, instead of hanging until the test's timeout, which names nothing. The
// deadline is many times what a stopped row takes on a loaded machine in a sanitizer build.
class RowDeadline {
public:
    static constexpr std::chrono::seconds LIMIT{30};

    explicit RowDeadline(std::string row) : row_(std::move(row)), watcher_([this] { watch(); }) {}
    ~RowDeadline() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        watcher_.join();
    }
    RowDeadline(const RowDeadline&) = delete;
    RowDeadline& operator=(const RowDeadline&) = delete;

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!ended_.wait_for(lock, LIMIT, [this] { return done_; })) {
            std::fprintf(stderr, "Row still running after %lld s, never stopped: %s\n",
                         static_cast<long long>(LIMIT.count()), row_.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
    }

    std::string row_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watcher_;
};

}  // namespace trellin_test
