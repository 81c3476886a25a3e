// Ordinary page-script commands in a plain Jim interpreter and in the page interpreter (the same
// extensions, the sandbox installed, inside a script's window as the game runs them), side by
// side: each case runs as plain/<case> and page/<case>, so that the two times give the ratio.
#include <benchmark/benchmark.h>
#include <jim.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/tcl/TclExtensions.h"
#include "ui/tcl/TclSandbox.h"

using namespace orvo;

namespace {

// setup is evaluated once per case before timing, and only script is timed.
struct Case {
    const char* name;
    const char* setup;
    const char* script;
};

const Case CASES[] = {
    {"string_length", "set s abcdef", "string length $s"},
    {"string_tolower", "", "string tolower ABCDEF"},
    {"string_toupper", "", "string toupper abcdef"},
    {"string_range", "set s abcdefgh", "string range $s 2 5"},
    {"string_index", "set s abcdefgh", "string index $s 3"},
    {"string_first", "set s abcdefgh", "string first de $s"},
    {"string_last", "set s abcdefgh", "string last de $s"},
    {"string_map", "set s abcabc", "string map {a x b y} $s"},
    {"string_trim", "", "string trim {  abc  }"},
    {"string_equal", "set s abc", "string equal $s abc"},
    {"string_compare", "set s abc", "string compare $s abd"},
    {"string_is_integer", "", "string is integer 12345"},
    {"string_reverse", "", "string reverse abcdef"},
    {"string_replace", "", "string replace abcdef 1 2 xy"},
    {"string_repeat", "", "string repeat ab 10"},
    {"string_cat", "", "string cat ab cd ef"},
    {"string_match_star", "", "string match a*f abcdef"},
    {"string_match_nocase", "", "string match -nocase A*F abcdef"},
    {"string_match_set", "", "string match {[a-c]*[d-f]} abcdef"},
    {"string_match_any", "", "string match a??d?f abcdef"},
    {"string_match_long", "set s [string repeat abcdefgh 100]", "string match *gha*xyz* $s"},
    {"regexp_groups", "", "regexp {a(b+)c} xxabbbcyy"},
    {"regexp_all_inline", "", "regexp -all -inline {\\d+} a1b22c333"},
    {"regexp_nocase", "", "regexp -nocase {hello} {say HELLO}"},
    {"regsub_all", "", "regsub -all b abcabc x"},
    {"lsearch_exact", "set l {a b c d e f g}", "lsearch $l e"},
    {"lsearch_glob", "set l {apple banana cherry date}", "lsearch -glob $l ch*"},
    {"switch_exact", "set w c", "switch $w {a {} b {} c {set r 1}}"},
    {"switch_glob", "set w cherry", "switch -glob $w {a* {} b* {} c* {set r 1}}"},
    {"proc_call", "proc f {x} {return $x}", "f 1"},
    {"while_100", "", "set i 0; while {$i < 100} {incr i}"},
    {"for_100", "", "for {set i 0} {$i < 100} {incr i} {}"},
    {"foreach_100", "set l [lrepeat 100 x]", "foreach x $l {set y $x}"},
    {"loop_100", "", "loop i 0 100 {}"},
};

// Both interpreters get the same page extensions; only the page interpreter later has the sandbox
// installed.
Jim_Interp* makeInterpreter() {
    Jim_Interp* interp = Jim_CreateInterp();
    registerPageExtensions(interp);
    return interp;
}

// Evaluates one case's script object again and again (parsed once, as a handler's script is).
void run(benchmark::State& state, Jim_Interp* interp, const Case& c) {
    // setup runs in the shared interpreter, so the variables and procs it defines stay there for
    // later cases. A failing setup skips the case and reports Jim's result as the message.
    if (Jim_Eval(interp, c.setup) != JIM_OK) {
        state.SkipWithError(Jim_String(Jim_GetResult(interp)));
        return;
    }
    // The script object is made once and held by a reference, so each evaluation reuses the same
    // object, and the reference is dropped after the loop. For proc_call, setup defines f and each
    // iteration evaluates f 1.
    Jim_Obj* script = Jim_NewStringObj(interp, c.script, -1);
    Jim_IncrRefCount(script);
    for (auto _ : state) {
        // The first failing evaluation marks the case skipped with Jim's result and ends its loop.
        if (Jim_EvalObj(interp, script) != JIM_OK) {
            state.SkipWithError(Jim_String(Jim_GetResult(interp)));
            break;
        }
    }
    Jim_DecrRefCount(interp, script);
}

}  // namespace

int main(int argc, char** argv) {
    Jim_Interp* plain = makeInterpreter();
    Jim_Interp* page = makeInterpreter();
    TclSandbox sandbox;
    // A non-empty result names what the sandbox could not wrap, and the program stops before
    // registering any benchmark.
    const std::string failed = sandbox.install(page);
    if (!failed.empty()) {
        std::fprintf(stderr, "could not wrap: %s\n", failed.c_str());
        return 1;
    }
    // One window over the whole run, long enough never to stop a case.
    sandbox.setBudget(std::chrono::hours(24));
    // This window lives until main returns, so every page case runs inside it, under the 24-hour
    // budget.
    TclSandbox::Script window(sandbox);
    for (const Case& c : CASES) {
        // c refers to an element of the static CASES array, so the reference stays valid when the
        // benchmarks run later. The interpreter pointers are captured by value.
        benchmark::RegisterBenchmark((std::string("plain/") + c.name).c_str(),
                                     [plain, &c](benchmark::State& s) { run(s, plain, c); });
        benchmark::RegisterBenchmark((std::string("page/") + c.name).c_str(),
                                     [page, &c](benchmark::State& s) { run(s, page, c); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The interpreters are freed only after every registered case has run.
    Jim_FreeInterp(page);
    Jim_FreeInterp(plain);
    return 0;
}
