/*
 * Prepares a Jim test-suite harness and one test file to run in the page interpreter. scripts()
 * reads the suite's tcltest.tcl and rewrites its calls of file tail and dirname, info
 * nameofexecutable, exit and the stdout channel into jimsuite.* commands, failing when any
 * expected text is missing. It then queues each readable package the test file requires, and
 * lastly the test file itself with its harness-sourcing lines blanked. prepare() must run first:
 * it registers the jimsuite.* commands, two of which report into the SuiteResults given, and sets
 * argv0, argv, argc and tcl_interactive.
 */
#include "tools/jimsuite/SuiteHarness.h"

#include <jim.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/jimsuite/SuiteResults.h"

namespace {

// The harness's calls of commands the page interpreter lacks, and what they become. Each must
// be found: another harness would be measured wrong.
struct Patch {
    const char* from;
    const char* to;
};
// Each patch replaces every occurrence in the harness text, and zero occurrences make scripts()
// fail; the two exit patterns differ in their leading tabs, so each matches its own lines.
const Patch PATCHES[] = {
    {"[file tail ", "[jimsuite.file tail "},
    {"[file dirname ", "[jimsuite.file dirname "},
    {"[info nameofexecutable]", "[jimsuite.nameofexecutable]"},
    {"\texit 0\n", "\tjimsuite.exit 0\n"},
    {"\t\texit 1\n", "\t\tjimsuite.exit 1\n"},
    // The harness puts in front of the interpreter's own, as under jimsh.
    {"{chan stdout}", "{chan jimsuite.stdout}"},
    // The temporary folder of a test that made one: the driver's tests cannot make any.
    {"\tfile delete [temporaryDirectory]\n", "\n"},
};

// The line of every test file that loads the harness.
const char* const SOURCE_LINE = "source [file dirname [info script]]/testing.tcl";
// A package a test file requires at its top.
const char* const REQUIRE = "package require ";
// How a test file finds its own folder (return.test, for the scripts it sources).
const char* const OWN_FOLDER = "[file dirname [info script]]";

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// Replaces non-overlapping occurrences from left to right and adds the number made to count rather
// than resetting it; replacing "aa" with "X" in "aaa" makes one replacement and gives "Xa".
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to,
                       int& count) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start).append(to);
        start = at + from.size();
        ++count;
    }
    return out.append(text, start, std::string::npos);
}

// jimsuite.file tail|dirname path: Jim's file tail and file dirname, on the name alone.
int fileCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    if (argc != 3) {
        Jim_WrongNumArgs(interp, 1, argv, "tail|dirname path");
        return JIM_ERR;
    }
    const char* what = Jim_String(argv[1]);
    const char* path = Jim_String(argv[2]);
    const char* slash = std::strrchr(path, '/');
    if (std::strcmp(what, "tail") == 0) {
        Jim_SetResultString(interp, slash != nullptr ? slash + 1 : path, -1);
    } else if (std::strcmp(what, "dirname") == 0) {
        if (slash == nullptr) {
            Jim_SetResultString(interp, std::strcmp(path, "..") == 0 ? ".." : ".", -1);
        } else {
            Jim_SetResultString(interp, path, slash == path ? 1 : static_cast<int>(slash - path));
        }
    } else {
        Jim_SetResultFormatted(interp, "bad option \"%#s\": must be tail or dirname", argv[1]);
        return JIM_ERR;
    }
    return JIM_OK;
}

// jimsuite.exit ?code?: Jim's exit, which ends the evaluation of the test file.
int exitCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    long code = 0;
    // A code that is not an integer is reported as wrong arguments.
    if (argc > 2 || (argc == 2 && Jim_GetLong(interp, argv[1], &code) != JIM_OK)) {
        Jim_WrongNumArgs(interp, 1, argv, "?code?");
        return JIM_ERR;
    }
    // The exit is recorded on the SuiteResults given to prepare(); the code also goes on the
    // interpreter, and JIM_EXIT unwinds the evaluation.
    static_cast<SuiteResults*>(Jim_CmdPrivData(interp))->exited(static_cast<int>(code));
    interp->exitCode = static_cast<int>(code);
    return JIM_EXIT;
}

// jimsuite.stdout puts ?-nonewline? text, and flush: the channel of the harness's puts.
int stdoutCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    // With three arguments the text is argv[2] and gets a newline; with four, argv[2] must be
    // -nonewline and argv[3] is the text; flush does nothing.
    const bool newline = argc == 3;
    if (argc == 2 && std::strcmp(Jim_String(argv[1]), "flush") == 0) {
        return JIM_OK;
    }
    if ((argc != 3 && argc != 4) || std::strcmp(Jim_String(argv[1]), "puts") != 0 ||
        (!newline && std::strcmp(Jim_String(argv[2]), "-nonewline") != 0)) {
        Jim_WrongNumArgs(interp, 1, argv, "puts ?-nonewline? text | flush");
        return JIM_ERR;
    }
    auto* results = static_cast<SuiteResults*>(Jim_CmdPrivData(interp));
    int length = 0;
    // The length comes from Jim, so text holding NUL bytes is written in full.
    const char* text = Jim_GetString(argv[argc - 1], &length);
    results->write(text, static_cast<std::size_t>(length));
    if (newline) {
        results->write("\n", 1);
    }
    return JIM_OK;
}

int nameOfExecutableCommand(Jim_Interp* interp, int, Jim_Obj* const*) {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // readlink adds no terminator, so its length is passed; when it fails the result is empty.
    Jim_SetResultString(interp, path, length > 0 ? static_cast<int>(length) : 0);
    return JIM_OK;
}

}  // namespace

bool SuiteHarness::scripts(const std::string& suiteFolder, const std::string& testPath,
                           std::vector<SuiteScript>& scripts, std::string& error) {
    // Scripts are pushed in evaluation order: the harness, then required packages, then the test
    // file.
    SuiteScript harness{suiteFolder + "/tcltest.tcl", "", ""};
    if (!readFile(harness.path, harness.text)) {
        error = "no harness " + harness.path;
        return false;
    }
    for (const Patch& patch : PATCHES) {
        int count = 0;
        harness.text = replaceAll(harness.text, patch.from, patch.to, count);
        if (count == 0) {
            error = harness.path + " does not call \"" + patch.from + "\": not Jim 0.81's harness";
            return false;
        }
    }
    scripts.push_back(harness);
    SuiteScript test{testPath, "", ""};
    if (!readFile(testPath, test.text)) {
        error = "cannot read " + testPath;
        return false;
    }
    // The test's folder with its trailing slash; with no slash, find_last_of gives npos, npos+1
    // wraps to 0 and the folder is empty.
    const std::string folder = testPath.substr(0, testPath.find_last_of('/') + 1);
    int sources = 0;
    std::string kept;
    std::istringstream lines(test.text);
    for (std::string line; std::getline(lines, line);) {
        // Each line that sources the harness (zlib.test has two).
        sources += line == SOURCE_LINE ? 1 : 0;
        // The source line becomes an empty line rather than disappearing, so the test file keeps
        // its line count.
        kept += (line == SOURCE_LINE ? "" : line) + "\n";
        SuiteScript package{"", "", ""};
        // For "package require foo", foo.tcl from the test file's folder is queued before the
        // test; if it can't be read, nothing is queued.
        if (line.compare(0, std::strlen(REQUIRE), REQUIRE) == 0) {
            package.package = line.substr(std::strlen(REQUIRE));
            package.path = folder + package.package + ".tcl";
        }
        if (!package.package.empty() && readFile(package.path, package.text)) {
            scripts.push_back(package);
        }
    }
    if (sources == 0) {
        error = testPath + " has no line \"" + SOURCE_LINE + "\"";
        return false;
    }
    // Only the test's own uses of OWN_FOLDER are rewritten here; the harness was patched above.
    test.text = replaceAll(kept, OWN_FOLDER, "[jimsuite.file dirname [info script]]", sources);
    scripts.push_back(test);
    return true;
}

// The results object must outlive these commands, since the stdout and exit commands write into
// it.
void SuiteHarness::prepare(Jim_Interp* interp, const std::string& testPath, SuiteResults& results) {
    Jim_CreateCommand(interp, "jimsuite.stdout", stdoutCommand, &results, nullptr);
    Jim_CreateCommand(interp, "jimsuite.file", fileCommand, nullptr, nullptr);
    Jim_CreateCommand(interp, "jimsuite.exit", exitCommand, &results, nullptr);
    Jim_CreateCommand(interp, "jimsuite.nameofexecutable", nameOfExecutableCommand, nullptr,
                      nullptr);
    Jim_SetGlobalVariableStr(interp, "argv0", Jim_NewStringObj(interp, testPath.c_str(), -1));
    Jim_Obj* argv = Jim_NewListObj(interp, nullptr, 0);
    // argv holds only -verbose, and argc is set to 1 to match.
    Jim_ListAppendElement(interp, argv, Jim_NewStringObj(interp, "-verbose", -1));
    Jim_SetGlobalVariableStr(interp, "argv", argv);
    Jim_SetGlobalVariableStr(interp, "argc", Jim_NewIntObj(interp, 1));
    Jim_SetGlobalVariableStr(interp, "tcl_interactive", Jim_NewIntObj(interp, 0));
}
