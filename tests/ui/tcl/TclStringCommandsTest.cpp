/*
 * Checks that the sandboxed page interpreter answers string, split, info, array, dict and lsort
 * scripts as plain Jim does, and that costly inputs are bounded. The first two tests pass each
 * script to TclMatchOracle::compareScript and take its empty return as agreement. TclBoundsTest
 * gives each test a fresh interpreter, installs the sandbox and evaluates SETUP for its large
 * values. It then runs each script inside a TclSandbox::Script window, so the budget the test sets
 * can end it, and returns the Jim code, the result text and whether the budget stopped it.
 */
#include <gtest/gtest.h>
#include <jim.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/ui/tcl/TclMatchOracle.h"
#include "ui/tcl/TclSandbox.h"

using namespace orvo;

namespace {

// The longest text plain Jim would take a product of lengths on in these tests.
const char* const SETUP =
    "set big [string repeat a 1000000]; set needle [string repeat a 100000]b; "
    "set keys [list [string repeat a 100000]b x]; set sets [string repeat b 100000]; "
    "set name [string repeat a 3000]; proc $name {} {}; set $name 1; set ar($name) 1; "
    "set stars *a*a*a*a*a*a*a*b; set many [lrepeat 2000000 a]; "
    "set pieces [lrepeat 2000 [string repeat a 16]b]";

}  // namespace

// The page interpreter's string first, last, map and split answer as plain Jim's do.
TEST(TclStringCommandsTest, AnswerAsPlainJim) {
    // Every script runs on this one oracle, so anything a script defines stays visible to the
    // later ones; the listing test below depends on that.
    TclMatchOracle oracle;
    // Besides ordinary calls, the list covers abbreviated subcommands (string f, string la, string
    // triml), end-relative, negative and out-of-range start indices, empty needles and maps, bad
    // options and wrong argument counts, so error messages are compared as well as results. For
    // example, string first ab xxabyyab 3 starts past the match at index 2 and should give 6 in
    // both.
    const char* const scripts[] = {
        "string first ab xxabyyab",
        "string first ab xxabyyab 3",
        "string first ab xxabyyab end-2",
        "string first ab xxabyyab -5",
        "string first ab xxabyyab 100",
        "string first {} abc",
        "string first abcd abc",
        "string f b abc",
        "string first a",
        "string first a b c d",
        "string first a abc x",
        "string last ab xxabyyab",
        "string last ab xxabyyab 5",
        "string last ab xxabyyab 6",
        "string last ab xxabyyab 7",
        "string last ab xxabyyab end-3",
        "string last ab xxabyyab 0",
        "string last ab xxabyyab 2",
        "string last {} abc",
        "string la b abcb",
        "string last a b c d",
        "string map {a x b y} abcab",
        "string map {ab 1 a 2 abc 3} abcabab",
        "string map {a 1 ab 2} abab",
        "string map {{} x a y} aaa",
        "string map -nocase {A x B y} aAbBc",
        "string map -no {ab X} xABx",
        "string map {} abc",
        "string map {a} abc",
        "string map {a b} {}",
        "string map -nocas {a b} a",
        "string map -x {a b} a",
        "string map a",
        "string map {aa b a c} aaa",
        "string trim xxaxbxx x",
        "string trimleft xxaxbxx x",
        "string trimright xxaxbxx x",
        "string triml xxab xa",
        "string trimr abxx bx",
        "string trim {  a  }",
        "string trim xxxx x",
        "string trim [string repeat ab 2000] [string repeat cd 300]b",
        "string trimleft [string repeat ab 2000]c [string repeat xy 300]ab",
        "string trimright c[string repeat ab 2000] [string repeat xy 300]ab",
        "string trim [string repeat ab 2000] [string repeat xy 300]ab",
        "string trim a b c",
        "string repeat ab 3",
        "string repeat ab 0",
        "string repeat ab -1",
        "string repeat {} 5",
        "string repeat ab 1+2",
        "string repeat ab 0x10",
        "string repeat ab x",
        "string repeat ab",
        "string repe a 2",
        "string length [string repeat abc 100000]",
        "split {a b  c}",
        "split a,b,,c ,",
        "split {a,b;c} {;,}",
        "split {} ,",
        "split abc {}",
        "split {a b} {}",
        ",,, split",
        "split",
        "split a b c",
        "split \"a\\tb\\nc\\rd e\"",
        "split xax a",
        "llength [split [string repeat a, 1000] ,]",
    };
    // A non-empty return describes how the two interpreters differed; EXPECT rather than ASSERT
    // lets every remaining script still be compared.
    for (const char* script : scripts) {
        EXPECT_EQ(oracle.compareScript(script), "");
    }
}

// The listings that take a glob pattern answer as plain Jim's do.
TEST(TclStringCommandsTest, ListingsAnswerAsPlainJim) {
    TclMatchOracle oracle;
    // The procs, globals, array ar and namespace ns are made in both interpreters before any
    // listing; ASSERT ends the test if this setup already differs, since every later comparison
    // would be off.
    ASSERT_EQ(oracle.compareScript("proc p1 {} {}; proc p2 {} {}; proc ::q1 {} {}; "
                                   "set ::g1 1; set ::g2 2; array set ar {a1 1 a2 2 b1 3 c 4}; "
                                   "namespace eval ns {proc n1 {} {}; variable v1 1}"),
              "");
    // Listings that can hold several names are wrapped in lsort so that only which names match is
    // compared, not their order; array get answers use -stride 2 to keep each key beside its
    // value. The lsort -command rows include comparators that are not comparison commands (expr,
    // an unknown subcommand, an empty or missing command) and an empty list.
    const char* const scripts[] = {
        "lsort [info procs p*]",
        "lsort [info procs ::p?]",
        "lsort [info procs {[pq]1}]",
        "lsort [info pr *1]",
        "lsort [info commands p*]",
        "lsort [info comm {*[12]}]",
        "info commands p1",
        "info commands nothing*",
        "lsort [info globals g*]",
        "lsort [info g {g[1]}]",
        "lsort [info vars g*]",
        "proc lv {} {set x1 1; set x2 2; set y 3; lsort [info locals x*]}; lv",
        "proc vv {} {global g1; set x1 1; lsort [info vars {[gx]1}]}; vv",
        "namespace eval ns {lsort [info procs n*]}",
        "namespace eval ns {lsort [info vars v*]}",
        "lsort [info procs ::ns::*]",
        "info procs a b",
        "lsort [array names ar a*]",
        "lsort [array n ar {[ab]1}]",
        "array names ar *",
        "array names nothing a*",
        "lsort -stride 2 [array get ar a*]",
        "lsort -stride 2 [array g ar *2]",
        "array get nothing a*",
        "array unset ar a*; lsort [array names ar]",
        "array u ar b?; lsort [array names ar]",
        "array unset nothing a*",
        "set notarray {a b c}; array unset notarray a*",
        "array names ar a b",
        "dict keys {a1 1 a2 2 b 3} a*",
        "dict keys {a1 1 a2 2 b 3} {*[2b]}",
        "dict values {a 1x b 2x c 3} *x",
        "dict keys {a 1 b} a*",
        "dict ke {a 1} a*",
        "dict keys {a 1} a b",
        "lsort -command {string compare} {c a b}",
        "lsort -decreasing -c {string compare} {c a b}",
        "lsort -command {string compare} -index 1 {{x c} {y a} {z b}}",
        "lsort -command {expr} {3 1 2}",
        "lsort -command {string cmp} {3 1 2}",
        "lsort -command {} {3 1 2}",
        "proc cmp {a b} {string compare $b $a}; lsort -command cmp {a c b}",
        "lsort -command nothing {3 1 2}",
        "lsort -command {string compare} {}",
        "lsort -command",
    };
    for (const char* script : scripts) {
        EXPECT_EQ(oracle.compareScript(script), "");
    }
}

namespace {

// The page interpreter, each script in a window of its own.
class TclBoundsTest : public ::testing::Test {
protected:
    // SETUP must succeed before any row runs. Its needle is 100000 a's followed by a b, so it
    // occurs nowhere in big's 1000000 a's; a search that compares at each of roughly 900000 start
    // offsets for up to 100000 characters makes about 9e10 comparisons. The 3000-a name becomes a
    // proc, a global and the only key of ar, and stars needs seven a's and then a b, which none of
    // them has.
    void SetUp() override {
        interp_ = TclMatchOracle::makeInterpreter();
        ASSERT_EQ(sandbox_.install(interp_), "");
        ASSERT_EQ(Jim_Eval(interp_, SETUP), JIM_OK);
    }
    void TearDown() override { Jim_FreeInterp(interp_); }

    // The script's code, its result and whether the budget stopped it.
    struct Outcome {
        int code;
        std::string result;
        bool stopped;
    };
    // The window is opened just before Jim_Eval so the budget covers this script alone, and it is
    // asked with the returned code whether the budget caused the stop; the result is copied out
    // while the interpreter still holds it.
    Outcome run(const std::string& script) {
        TclSandbox::Script window(sandbox_);
        const int code = Jim_Eval(interp_, script.c_str());
        const bool stopped = window.stopped(code);
        return {code, Jim_String(Jim_GetResult(interp_)), stopped};
    }

    // Installed into interp_ by SetUp; each test sets its budget before its first run.
    TclSandbox sandbox_;
    Jim_Interp* interp_ = nullptr;
};

}  // namespace

// Forms that cost plain Jim the product of their inputs' lengths (minutes here) finish, or are
// refused. The budget is far away: a slow machine takes no row there.
TEST_F(TclBoundsTest, LongNeedlesKeysAndSetsAreNotAProduct) {
    sandbox_.setBudget(std::chrono::minutes(10));
    struct Row {
        const char* script;
        int code;
        std::string result;
    };
    // Answers traced from SETUP: sets holds only b's, so split $big $sets finds no separator and
    // gives one element, and trim with ${sets}a removes every a, leaving length 0. Splitting
    // 3000000 characters on {} would give 3000000 elements, above 2097152, and mapping each of
    // 1000000 a's to 100 x's would give 100000000 bytes, above 16777216. ar's only key doesn't
    // match stars, so array unset leaves its size at 1.
    const std::vector<Row> rows = {
        {"string first $needle $big", JIM_OK, "-1"},
        {"string last $needle $big", JIM_OK, "-1"},
        {"string length [string map [list [string repeat b 100000] x] $big]", JIM_OK, "1000000"},
        {"llength [split $big $sets]", JIM_OK, "1"},
        // Jim's own reads the needle's length past the text's end.
        {"string last [string repeat a 64]x [string repeat b 64]a", JIM_OK, "-1"},
        {"string length [string trim $big $sets]", JIM_OK, "1000000"},
        {"string length [string trim $big ${sets}a]", JIM_OK, "0"},
        {"llength [split [string repeat a 3000000] {}]", JIM_ERR,
         "split: result would have more than 2097152 elements"},
        {"llength [split [string repeat , 3000000] ,]", JIM_ERR,
         "split: result would have more than 2097152 elements"},
        {"info procs $stars", JIM_OK, ""},
        {"info commands $stars", JIM_OK, ""},
        {"info globals $stars", JIM_OK, ""},
        {"array names ar $stars", JIM_OK, ""},
        {"array get ar $stars", JIM_OK, ""},
        {"array unset ar $stars; array size ar", JIM_OK, "1"},
        {"dict keys [array get ar] $stars", JIM_OK, ""},
        {"dict values [list a $name] $stars", JIM_OK, ""},
        {"string map [list a [string repeat x 100]] $big", JIM_ERR,
         "string map: result would be longer than 16777216 bytes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        const Outcome outcome = run(row.script);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(outcome.code, row.code);
        // Only the first 200 characters are compared, keeping a long wrong result out of the
        // failure output; every expected result here is shorter, so each is compared whole.
        EXPECT_EQ(outcome.result.substr(0, 200), row.result);
    }
}

// Keys that share a long prefix with the text cost a product still, a sort calls a command
// millions of times, and a search calls regexp once an element: the budget ends them.
TEST_F(TclBoundsTest, LongMapsAndSortsAreStoppedWithTheBudget) {
    sandbox_.setBudget(std::chrono::milliseconds(50));
    // keys maps 100000 a's followed by b, which each position of big matches for up to 100000
    // characters before failing; many gives the comparator 2000000 elements; each of the 2000
    // pieces is 16 a's then b, so the anchored pattern is tried, and fails, on every one.
    for (const char* script : {"string map $keys $big", "lsort -command {string compare} $many",
                               "lsearch -all -not -regexp $pieces {^(a+)+$}"}) {
        SCOPED_TRACE(script);
        const Outcome outcome = run(script);
        EXPECT_TRUE(outcome.stopped);
        // Checked beside stopped, so a script that merely failed on its own does not pass.
        EXPECT_EQ(outcome.code, JIM_SIGNAL);
        // Stopped within the command, not after it came to an end.
        EXPECT_LT(outcome.result.size(), 100u);
    }
}
