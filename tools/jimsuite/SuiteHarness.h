#pragma once

#include <string>
#include <vector>

struct Jim_Interp;
class SuiteResults;

// One script the driver runs, and the package it provides once it ran (empty: none).
struct SuiteScript {
    std::string path;
    std::string text;
    std::string package;
};

// The suite's harness (tcltest.tcl beside the tests folder) and its test files, read by the
// driver: neither interpreter needs source for them. The harness reaches a few commands that
// the game's page interpreter lacks (file, exit, info nameofexecutable, the stdout channel of
// the puts it defines in front of the interpreter's own, as under jimsh); it reaches them under
// names of the driver's ("jimsuite.file" and so on), registered in both interpreters, so that
// the tests themselves see each interpreter as it is.
class SuiteHarness {
public:
    // The scripts of one test file, in order: the harness, the packages of the test file's
    // folder that the test file requires at its top (stacktrace.test's errors.tcl: the page
    // interpreter loads no file, and those tests are of stack traces, not of loading), and the
    // test file itself with its lines that source the harness left blank (the line numbers stay)
    // and its own folder found as the harness finds it. False with error set when a file cannot
    // be read, the test file does not source the harness, or the harness is not the one whose
    // calls the driver knows.
    static bool scripts(const std::string& suiteFolder, const std::string& testPath,
                        std::vector<SuiteScript>& scripts, std::string& error);

    // The commands of the harness (what it prints goes to results), and the variables jimsh
    // gives a script it runs (argv0 the test file, argv asking the harness for a line per test).
    static void prepare(Jim_Interp* interp, const std::string& testPath, SuiteResults& results);
};
