#pragma once

#include <chrono>
#include <string>

class SuiteHarness;
class SuiteResults;

// One test file run after the harness, in one of the two interpreters, its results written
// through results. The return is the driver's exit status: 0 unless the interpreter could not
// be made.
struct SuiteRun {
    const SuiteHarness* harness;
    std::string testPath;
    std::string testText;
    SuiteResults* results;
};

// Jim with what the game's page interpreter registers of it (the core commands and the
// package, array, namespace, pack and regexp extensions).
int runPlain(const SuiteRun& run);
// The UI service's own interpreter, sandbox and all, without a window; its log goes to standard
// error. Each of the two scripts (harness, test file) has the budget given.
int runPage(const SuiteRun& run, std::chrono::milliseconds budget);
