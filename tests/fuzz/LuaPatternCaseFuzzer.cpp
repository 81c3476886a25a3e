// Small random calls of the scripts' pattern functions, built item by item from the input, must
// give what Lua's own string library gives: every kind of pattern item, replacement and start,
// over short subjects of a few characters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "tests/fuzz/LuaPatternFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trellin_test::LuaPatternComparison* comparison = lua_fuzz::fuzzingComparison();
    if (comparison == nullptr) {
        return 0;
    }
    FuzzedDataProvider provider(data, size);
    const trellin_test::LuaPatternCase input = trellin_test::randomPatternCase(
        [&provider](unsigned n) { return provider.ConsumeIntegralInRange<unsigned>(0, n - 1); });
    const std::string difference = comparison->difference(input);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n%s\n",
                     trellin_test::LuaPatternComparison::describe(input).c_str(),
                     difference.c_str());
        std::abort();
    }
    return 0;
}
