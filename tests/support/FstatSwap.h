#pragma once

#include <string>

namespace trellin_test {

// A file changed between the check of what a descriptor opened and its use. A test program
// that links FstatSwap.cpp has an fstat of its own that passes through to the C library; once
// armed, the first fstat of a descriptor open on `path` moves that file to `aside` and puts
// `replacement` in its place before it returns. Code that reads or writes the descriptor it
// checked still reaches the file now at `aside`; code that opens the path again reaches the
// replacement. With `passing`, that many fstat calls on the file go by first.
class FstatSwap {
public:
    FstatSwap(const std::string& path, const std::string& aside, const std::string& replacement,
              int passing = 0);
    // Disarms it, whether it happened or not.
    ~FstatSwap();
    FstatSwap(const FstatSwap&) = delete;
    FstatSwap& operator=(const FstatSwap&) = delete;

    bool happened() const;
};

}  // namespace trellin_test
