// trellin-jim-suite: one test file of Jim Tcl's own suite, in a plain interpreter or in the
// game's page interpreter; tools/jim-suite runs the whole suite in both and compares.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/jimsuite/SuiteHarness.h"
#include "tools/jimsuite/SuiteResults.h"
#include "tools/jimsuite/SuiteRun.h"

namespace {

const char* const USAGE =
    "usage: trellin-jim-suite plain|page [--budget SECONDS] SUITE-FOLDER TEST-FILE\n"
    "  SUITE-FOLDER holds tcltest.tcl (the harness) and TEST-FILE is one of its tests/*.test.\n"
    "  Results go to standard output, one line each; what the harness prints goes to standard\n"
    "  error. --budget: each script's time in the page interpreter (default 100 s).\n";

int usage(const char* error) {
    std::fprintf(stderr, "trellin-jim-suite: %s\n%s", error, USAGE);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // 100 s, the default USAGE names; --budget replaces it.
    std::chrono::milliseconds budget(100000);
    // Index of the first argument after the mode word; --budget is recognised only right there.
    int next = 2;
    if (argc < 2 || (std::strcmp(argv[1], "plain") != 0 && std::strcmp(argv[1], "page") != 0)) {
        return usage("the first word is plain or page");
    }
    const bool page = std::strcmp(argv[1], "page") == 0;
    if (next < argc && std::strcmp(argv[next], "--budget") == 0) {
        // A missing value, or text atof cannot read, gives 0.0 and is refused, as is a zero or
        // negative number.
        const double seconds = next + 1 < argc ? std::atof(argv[next + 1]) : 0.0;
        if (seconds <= 0.0) {
            return usage("--budget takes a number of seconds");
        }
        // Example: --budget 2.5 gives 2500 ms.
        budget = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
        next += 2;
    }
    // Exactly two words must remain: the suite folder, then the test file.
    if (argc - next != 2) {
        return usage("a suite folder and a test file are needed");
    }
    std::string error;
    SuiteRun run{{}, argv[next + 1], nullptr};
    // The scripts are read before any interpreter exists, so an unreadable or unknown file returns
    // 2 without running anything.
    if (!SuiteHarness::scripts(argv[next], run.testPath, run.scripts, error)) {
        std::fprintf(stderr, "trellin-jim-suite: %s\n", error.c_str());
        return 2;
    }
    // Results go on standard output and the harness's own text on standard error, so the two never
    // mix.
    SuiteResults results(stdout, stderr);
    run.results = &results;
    return page ? runPage(run, budget) : runPlain(run);
}
