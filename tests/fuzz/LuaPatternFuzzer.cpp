// The scripts' pattern functions (find, match, gmatch, gfind, gsub) on arbitrary subjects,
// patterns and replacements must give exactly what Lua's own string library gives: the same
// values and the same errors.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/LuaPatternFuzzing.h"

namespace {

// Fields are split at 0xff bytes, which patterns need not hold.
trellin_test::LuaPatternCase parse(const uint8_t* data, size_t size) {
    trellin_test::LuaPatternCase input = {data[0] % trellin_test::LUA_PATTERN_OPERATIONS,
                                          static_cast<int8_t>(data[1]), "", "", ""};
    std::string* fields[] = {&input.subject, &input.pattern, &input.replacement};
    std::size_t field = 0;
    for (size_t i = 2; i < size; ++i) {
        if (data[i] == 0xff && field < 2) {
            ++field;
        } else {
            fields[field]->push_back(static_cast<char>(data[i]));
        }
    }
    return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trellin_test::LuaPatternComparison* comparison = lua_fuzz::fuzzingComparison();
    if (comparison == nullptr || size < 2) {
        return 0;
    }
    const std::string difference = comparison->difference(parse(data, size));
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
