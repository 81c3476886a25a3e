#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tools/jimsuite/SuiteHarness.h"

class SuiteResults;

// The scripts of one test file (SuiteHarness::scripts) run in one of the two interpreters, the
// results written through results. The return is the driver's exit status: 0 unless the interpreter
// could not be made.
struct SuiteRun {
    std::vector<SuiteScript> scripts;
    std::string testPath;
    SuiteResults* results;
};

// Jim with what the game's page interpreter registers of it (the core commands and the
// package, array, namespace, pack and regexp extensions).
int runPlain(const SuiteRun& run);
// The UI service's own interpreter, sandbox and all, without a window; its log goes to standard
// error. Each script has the budget given.
int runPage(const SuiteRun& run, std::chrono::milliseconds budget);
