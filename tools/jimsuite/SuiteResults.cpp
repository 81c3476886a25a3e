/*
 * Turns what the harness prints into result records. write copies each chunk to the raw stream,
 * keeps the id of a test printed alone, and cuts the text at line ends into readLine. readLine
 * recognises a test's status or a skipped file and emits one record for it. finish reads a last
 * unended line, then emits the end, the harness's counts and the failed tests' details, all read
 * from its testinfo array. line_ and pendingId_ carry state from one write to the next, so finish
 * belongs after the last write.
 */
#include "tools/jimsuite/SuiteResults.h"

#include <jim.h>

#include <cstring>

namespace {

// Searched anywhere in a line; the text after it becomes the reason of the skipped record.
const char* const SKIPPED_FILE = ":   --- skipped";

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A field of a result line: on one line, without the separator.
std::string field(const std::string& text) {
    // Example: "a<tab>b" becomes a, backslash, t, b, so a record stays one line with exactly one
    // tab between its fields.
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

std::string counted(Jim_Interp* interp, const char* name) {
    // JIM_NONE: an unset element, as when the harness never counted, gives "-" instead of an
    // error.
    Jim_Obj* value = Jim_GetVariableStr(interp, name, JIM_NONE);
    return value != nullptr ? Jim_String(value) : "-";
}

}  // namespace

void SuiteResults::write(const char* text, std::size_t length) {
    std::fwrite(text, 1, length, raw_);
    const std::string chunk(text, length);
    // The id of the next test comes alone, without a line end.
    if (line_.empty() && chunk.size() > 1 && chunk.back() == ' ' &&
        chunk.find_first_of(" \t\n") == chunk.size() - 1) {
        // Only at the start of a line, and only for a chunk whose sole whitespace is its last
        // character: "expr-1.1 " sets the pending id "expr-1.1", while "expr-1.1 OK  x" followed
        // by a line end does not.
        pendingId_ = chunk.substr(0, chunk.size() - 1);
    }
    // The chunk still goes into line_, so the finished line holds the id as well, as in "expr-1.1
    // OK  desc".
    for (char c : chunk) {
        if (c == '\n') {
            readLine(line_);
            line_.clear();
        } else {
            line_ += c;
        }
    }
}

void SuiteResults::readLine(const std::string& line) {
    std::string rest = line;
    std::string id = pendingId_;
    // With a pending id, the line must begin with it to be stripped; otherwise rest stays the
    // whole line while the pending id is kept as the test's id.
    if (!id.empty() && startsWith(rest, id + " ")) {
        rest.erase(0, id.size() + 1);
    } else if (id.empty()) {
        // A line of its own: "<id> OK  <description>".
        const std::size_t space = rest.find(' ');
        if (space != std::string::npos) {
            id = rest.substr(0, space);
            rest.erase(0, space + 1);
        }
    }
    // Two spaces after OK, one after SKIP and ERR; any other line leaves pendingId_ as it is.
    const char* status = startsWith(rest, "OK  ")    ? "pass"
                         : startsWith(rest, "SKIP ") ? "skip"
                         : startsWith(rest, "ERR ")  ? "fail"
                                                     : nullptr;
    if (status != nullptr && !id.empty()) {
        emit({"test", id, status});
        // Cleared only on a recognised status, so a pending id outlives other lines the test
        // prints.
        pendingId_.clear();
    } else if (line.find(SKIPPED_FILE) != std::string::npos) {
        emit({"skipped", line.substr(line.find(SKIPPED_FILE) + std::strlen(SKIPPED_FILE))});
    }
}

void SuiteResults::finish(Jim_Interp* interp, bool completed, bool stopped) {
    if (!line_.empty()) {
        readLine(line_);
        line_.clear();
    }
    std::fflush(raw_);
    // An exit recorded through exited outranks both the budget stop and the evaluation's outcome.
    if (exitCode_ >= 0) {
        emit({"end", "exit", std::to_string(exitCode_)});
    } else if (stopped) {
        emit({"end", "stopped"});
    } else {
        // A completed run gives an empty message; an error whose result is empty gets the fixed
        // text instead.
        const std::string message = completed ? "" : Jim_String(Jim_GetResult(interp));
        emit({"end", completed ? "ok" : "error",
              completed || !message.empty()
                  ? message
                  : "no message: a return, break or continue at the top"});
    }
    emit({"counts", counted(interp, "testinfo(numtests)"), counted(interp, "testinfo(numpass)"),
          counted(interp, "testinfo(numskip)"), counted(interp, "testinfo(numfail)")});
    // Each failed test as {id description source expected result}.
    Jim_Obj* failed = Jim_GetVariableStr(interp, "testinfo(failed)", JIM_NONE);
    // An unset testinfo(failed) gives no detail records.
    const int count = failed != nullptr ? Jim_ListLength(interp, failed) : 0;
    for (int i = 0; i < count; ++i) {
        Jim_Obj* entry = Jim_ListGetIndex(interp, failed, i);
        // Elements 0, 3 and 4 are id, expected and actual result; an entry of any other length is
        // passed over.
        if (Jim_ListLength(interp, entry) == 5) {
            emit({"detail", Jim_String(Jim_ListGetIndex(interp, entry, 0)),
                  Jim_String(Jim_ListGetIndex(interp, entry, 3)),
                  Jim_String(Jim_ListGetIndex(interp, entry, 4))});
        }
    }
}

void SuiteResults::emit(std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& text : fields) {
        std::fprintf(results_, "%s%s", first ? "" : "\t", field(text).c_str());
        first = false;
    }
    std::fputc('\n', results_);
    std::fflush(results_);
}
