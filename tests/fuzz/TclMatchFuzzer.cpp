// The page interpreter's string match, regexp and regsub against plain Jim's: each input's bytes
// are the choices that make a few commands (see TclMatchOracle); any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/ui/tcl/TclMatchOracle.h"

using namespace orvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TclMatchOracle oracle;
    std::size_t at = 0;
    const TclMatchOracle::Choose choose = [&](unsigned count) {
        return at < size ? data[at++] % count : 0u;
    };
    for (int command = 0; command < 4 && at < size; ++command) {
        const std::string difference = oracle.compare(TclMatchOracle::makeCommand(choose));
        if (!difference.empty()) {
            std::fprintf(stderr, "page and plain Jim differ: %s\n", difference.c_str());
            std::abort();
        }
    }
    return 0;
}
