#pragma once

#include <string>

struct Jim_Interp;
class SuiteResults;

// The suite's harness (tcltest.tcl beside the tests folder) and its test files, read by the
// driver: neither interpreter needs source for them. The harness reaches a few commands that
// the game's page interpreter lacks (file, exit, info nameofexecutable, the stdout channel of
// the puts it defines in front of the interpreter's own, as under jimsh); it reaches them under
// names of the driver's ("jimsuite.file" and so on), registered in both interpreters, so that
// the tests themselves see each interpreter as it is.
class SuiteHarness {
public:
    // False with error set when the folder has no harness or the harness is not the one whose
    // calls the driver knows.
    bool load(const std::string& suiteFolder, std::string& error);
    // The test file with its line that sources the harness left blank (the line numbers
    // stay), and its own folder found as the harness finds it. False with error set when it
    // cannot be read or has no such line.
    static bool loadTest(const std::string& path, std::string& text, std::string& error);

    const std::string& path() const { return path_; }
    const std::string& text() const { return text_; }

    // The commands of the harness (what it prints goes to results), and the variables jimsh
    // gives a script it runs (argv0 the test file, argv asking the harness for a line per test).
    static void prepare(Jim_Interp* interp, const std::string& testPath, SuiteResults& results);

private:
    std::string path_;
    std::string text_;
};
