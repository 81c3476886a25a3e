#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

struct Jim_Interp;

// What the suite's harness writes (in its verbose form: "<id> OK  <description>", "SKIP" or
// "ERR" for each test), read as it comes and written again as one line a fact on the result
// stream, so that the results before a crash stay:
//   test <id> pass|skip|fail     skipped <reason>     end ok|exit|stopped|error <detail>
//   counts <tests> <passed> <skipped> <failed>        detail <id> <expected> <got>
// Fields are separated by tabs; tabs and line ends inside a field are written as \t and \n.
// The harness's own text goes to the raw stream as it is.
class SuiteResults {
public:
    SuiteResults(std::FILE* results, std::FILE* raw) : results_(results), raw_(raw) {}

    // Text the interpreter printed (one call per puts).
    void write(const char* text, std::size_t length);
    // The harness ended the file by exit code.
    void exited(int code) { exitCode_ = code; }
    // After the test file: how its evaluation ended (completed, or else stopped by the budget:
    // otherwise an exit, or an error whose message is the interpreter's result; a break or
    // continue at the top counts as an error too, as the page runs a script) and what the
    // harness counted, with the failed tests' expected and actual results.
    void finish(Jim_Interp* interp, bool completed, bool stopped);

private:
    void readLine(const std::string& line);
    void emit(std::initializer_list<std::string> fields);

    std::FILE* results_;
    std::FILE* raw_;
    std::string line_;
    // The test whose id the harness printed last, waiting for its result.
    std::string pendingId_;
    int exitCode_ = -1;
};
