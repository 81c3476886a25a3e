#include <gtest/gtest.h>
#include <jim.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCheck.h"
#include "tests/support/RowDeadline.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/tcl/TclSandbox.h"
#include "ui/tcl/TclVariables.h"

extern "C" int Jim_packInit(Jim_Interp* interp);
extern "C" int Jim_arrayInit(Jim_Interp* interp);

using namespace orvo;
using ui_test::UiTest;

namespace {

// Short, so that the runaway scripts below end soon.
const std::chrono::milliseconds BUDGET(200);
const char* const STOPPED = "script ran longer than 0.2 seconds and was stopped";

// Far above the budget: a row that takes longer has run away. A row that runs on past its
// RowDeadline ends the program, naming itself.
const std::chrono::seconds HANG(10);

int lines(const std::string& log) {
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

// The line of a script that failed with text.
void expectFailure(const std::string& text, const std::string& script,
                   const std::string& root = "scripts/page.rml") {
    trellin_test::expectLog("RocketTcl error: " + text + " (root document =  " + root +
                            ")., command begins with '" + script.substr(0, 15));
}

class TclSandboxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        writeDocument("scripts/page.rml", "<div id='box'>box</div>");
        ASSERT_TRUE(ui().loadDocument("scripts/page.rml", true));
        ui().getSandbox().setBudget(BUDGET);
        takeLog();
    }

    // Runs the row's work under its deadline.
    std::chrono::steady_clock::duration timed(const std::string& row,
                                              const std::function<void()>& work) {
        const trellin_test::RowDeadline deadline(row);
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - start;
    }

    // A script, whether it succeeds, and its result; a script that fails writes its result as
    // its log line.
    struct Case {
        std::string script;
        bool ok;
        std::string result;
    };
    void expectResults(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script.substr(0, 60));
            if (!c.ok) {
                expectFailure(c.result, c.script);
            }
            EXPECT_LT(timed(c.script, [&] { EXPECT_EQ(runAs("box", c.script), c.ok); }), HANG);
            EXPECT_EQ(result(), c.result);
            // Each row a frame of its own, with a budget of its own.
            ui().update(0.0);
        }
    }
};

// What a plain Jim interpreter does, the page interpreter does too: bodies read back as written,
// the loops keep their results and errors, and Jim's object idioms work.
TEST_F(TclSandboxTest, ScriptsRunAsInAPlainInterpreter) {
    expectResults({
        {"proc p {a} {incr a}; info body p", true, "incr a"},
        {"proc p {} {return 1}; proc q [info args p] [info body p]; info body q", true, "return 1"},
        {"apply {{x} {expr {$x * 2}}} 21", true, "42"},
        {"apply {{} {return ok} {} junk}", false,
         "can't interpret \"{} {return ok} {} junk\" as a lambda expression"},
        {"set ::t {}; proc tr {args} {lappend ::t [lindex $args 0] [lindex $args 4]}; xtrace tr; "
         "proc p {} {set x 1}; p; xtrace {}; set ::t",
         true, "cmd proc cmd p proc p cmd set cmd xtrace"},
        // An upvar through a dict-sugar name inside a loop, twice over: Jim's object idiom.
        {"proc getter {} {foreach __ {nodeid} {upvar 1 instvars($__) $__}; incr nodeid}; "
         "proc obj {} {set instvars [dict create nodeid 0]; getter; getter}; obj",
         true, "2"},
        {"lmap x {1 2 3} {if {$x == 2} continue; expr {$x * 10}}", true, "10 30"},
        {"foreach {a b} {1 2 3} {set r $a-$b}; set r", true, "3-"},
        {"foreach a {1 2} b {x y z} {lappend pairs $a$b}; set pairs", true, "1x 2y z"},
        {"set s {}; for {set i 0} {$i < 5} {incr i} {if {$i == 3} break; append s $i}; set s", true,
         "012"},
        // The counting form of for, which runs without evaluating its test and step.
        {"set s {}; for {set i 0} {$i < 10} {incr i} {if {$i == 2} continue; if {$i == 4} break; "
         "append s $i}; set s",
         true, "013"},
        {"for {set i 0} {$i <= 3} {incr i} {}; set i", true, "4"},
        {"set n 3; for {set i 0} {$i < $n} {incr i} {if {$i == 1} {set n 5}}; set i", true, "5"},
        {"set m 2; for {set i 0} {$i < $m} {incr i} {unset m; set m 1}; set i", true, "1"},
        {"for {set i 0} {$i < 3} {incr i} {lappend l $i}; set l", true, "0 1 2"},
        {"for {set i a} {$i < 3} {incr i} {}", true, ""},
        {"for {set i 0} {$i < 3} {incr i} {set i x}", false, "expected integer but got \"x\""},
        {"for {set i 0} {$i < 3} {incr i} {unset i}", false, "can't read \"i\": no such variable"},
        {"loop i 0 3 {lappend k $i}; set k", true, "0 1 2"},
        {"loop a(x) 0 3 {lappend ak $a(x)}; list $ak $a(x)", true, "{0 1 2} 3"},
        {"set s {}; loop i 5 0 -2 {append s $i}; set s", true, "531"},
        {"set s {}; loop i 1 6 {if {$i == 4} continue; append s $i}; set s", true, "1235"},
        {"set n 0; while {$n < 3} {incr n}", true, ""},
        {"string match {* microseconds per iteration} [time {set x 1} 3]", true, "1"},
        {"catch -signal {error x}", true, "1"},
        {"while 1 {break}; foreach x {1} {return -code error inner}", false, "inner"},
        {"foreach {} {1} {}", false, "foreach varlist is empty"},
        {"while 1", false, "wrong # args: should be \"while condition body\""},
        {"for a b c", false, "wrong # args: should be \"for start test next body\""},
        {"loop i", false, "wrong # args: should be \"loop var ?first? limit ?incr? body\""},
        {"lmap x", false,
         "wrong # args: should be \"lmap varList list ?varList list ...? script\""},
        {"time", false, "wrong # args: should be \"time script ?count?\""},
    });
}

// Links never form a cycle (Jim checks plain names only, and reading a cycle through an array
// element overflows the stack) and never run longer within one frame than the bound; links to
// other frames, and links made again, are as in Jim. Each row runs in a frame of its own.
TEST_F(TclSandboxTest, VariableLinksFormNoCycleAndNoLongRun) {
    const std::string cycle = "can't upvar from variable to itself";
    const std::string bound = std::to_string(TCL_MAX_FRAME_LINKS);
    const std::string tooMany = "\": a frame may hold " + bound + " links to its own variables";
    const std::string run =
        "set v0 1; for {set i 1} {$i <= " + bound + "} {incr i} {upvar 0 v[expr {$i - 1}] v$i}; ";
    const auto inFrame = [](const std::string& script) { return "apply {{} {" + script + "}}"; };
    ASSERT_TRUE(guardVariables());
    expectResults({
        {inFrame("upvar 0 x(a) x; set x"), false, cycle},
        {inFrame("set d(a) 1; upvar 0 d(a) v; unset d; upvar 0 v d; set v"), false, cycle},
        {inFrame("upvar 0 b(k) a; upvar 0 c a; upvar 0 a(j) c"), false, cycle},
        {inFrame("upvar 0 ::q(k) ::q"), false, cycle},
        {inFrame("upvar 0 x x"), false, cycle},
        {inFrame("set x 1; upvar 0 x(a) x"), false, "variable \"x\" already exists"},
        // A run as long as the bound, read through; then one link more.
        {inFrame(run + "set v" + bound), true, "1"},
        {inFrame(run + "upvar 0 v0 w"), false, "can't link \"w" + tooMany},
        // Made from the far end, the run is bounded all the same.
        {inFrame("for {set i 0} {$i < 100} {incr i} {upvar 0 u[expr {$i + 1}] u$i}"), false,
         "can't link \"u" + bound + tooMany},
        {inFrame(run + "upvar 0 v0 v1; set v1"), true, "1"},
        {"proc p {} {for {set i 0} {$i < 200} {incr i} {global g$i}; upvar 1 g7 h; set h}; "
         "set g7 seven; p",
         true, "seven"},
        {inFrame("proc p {&a} {incr a}; set n 1; p n; set n"), true, "2"},
    });
}

// A name such as d($k), made by one script and kept beyond it (as a link's target or a variable's
// value), is used by a later one as the element's name it spells: Jim's own object for it
// borrows the first script's word for d, which is gone with that script.
TEST_F(TclSandboxTest, NamesOfArrayElementsOutliveTheirScripts) {
    ASSERT_TRUE(runAs("box", "set d(a) 1; set k a; upvar 0 d($k) v; set ::name d($k)"));
    // Words enough to take the place of the first script's.
    ASSERT_TRUE(runAs("box", "for {set i 0} {$i < 200} {incr i} {set w$i [string repeat w $i]}"));
    expectResults({
        {"set v", true, "1"},
        {"incr v", true, "2"},
        {"set $::name", true, "2"},
        {"lappend $::name x", true, "2 x"},
        {"info exists $::name", true, "1"},
        {"unset $::name; info exists d(a)", true, "0"},
    });
}

// However it is spelt, package require finds only what the interpreter provides and never
// evaluates a file or loads a library.
TEST_F(TclSandboxTest, PackageRequireNeverReachesAFile) {
    write("lib/evil.tcl", "set ::reached 1; package provide evil 1.0");
    const std::string path = "set ::auto_path [list " + files / "lib" + "]; ";
    for (const char* spelling : {"require", "r", "re", "req", "requi"}) {
        SCOPED_TRACE(spelling);
        expectFailure("Can't load package evil", path);
        EXPECT_FALSE(runAs("box", path + "package " + spelling + " evil"));
        EXPECT_EQ(result(), "Can't load package evil");
        EXPECT_EQ(variable("reached"), "");
    }
    ASSERT_TRUE(runAs("box", "package require regexp"));
    EXPECT_EQ(result(), "1.0");
    ASSERT_TRUE(runAs("box", "package pro mine; package req mine; lsort [package names]"));
    EXPECT_EQ(result(), "array mine namespace pack regexp");
    expectFailure("wrong # args: should be \"package require name ?version?\"", "package require");
    EXPECT_FALSE(runAs("box", "package require"));
    EXPECT_EQ(result(), "wrong # args: should be \"package require name ?version?\"");
}

// However a script loops, recurses or catches, it is stopped after its budget with one log line,
// and nothing it does runs after the stop: not a catch, not a handler or finally body of try, not
// a deferred script. The next frame's script runs normally.
TEST_F(TclSandboxTest, RunawayScriptsAreStopped) {
    const char* const scripts[] = {
        "while 1 {}",
        "for {} 1 {} {}",
        "for {set i 0} {$i < 1000000000000} {incr i} {}",
        "set l [lrepeat 1000 x]; foreach a $l {foreach b $l {foreach c $l {}}}",
        "set l [lrepeat 1000 x]; lmap a $l {lmap b $l {lmap c $l {}}}",
        "loop i 0 1000000000000 {}",
        "time {} 1000000000000",
        "proc f {n} {if {$n} {f [incr n -1]; f $n}}; f 60",
        // Procedures that call procedures and nothing else.
        ("for {set i 0} {$i < 60} {incr i} {proc p$i {} \"p[expr {$i + 1}]; p[expr {$i + 1}]\"}; "
         "proc p60 {} {set x 1}; p0"),
        "set ::l {{n} {if {$n} {apply $::l [incr n -1]; apply $::l $n}}}; apply $::l 60",
        // A stop that is caught is raised again: by catch and try as they return.
        "catch -signal {while 1 {}}",
        "try -signal {while 1 {}} on signal {} {}",
        "catch -signal {while 1 {}}; set ::after 1",
        "try -signal {while 1 {}}; set ::after 1",
        "try -signal {while 1 {}} on signal {} {set ::after 1}",
        "try {while 1 {}} finally {set ::after 1}",
        "proc f {} {lappend jim::defer {set ::after 1}; while 1 {}}; f",
        "while 1 {catch -signal {while 1 {}}; catch {while 1 {}}}",
        "proc f {} {catch -signal {while 1 {}}; catch f; catch f}; f",
        ("for {set i 0} {$i < 60} {incr i} {proc p$i {} \"p[expr {$i + 1}]; p[expr {$i + 1}]\"}; "
         "proc p60 {} {set x 1}; try {while 1 {}} on signal {} {p0}"),
        // Handlers, finally bodies and deferred scripts that start the work again.
        "proc f {} {try -signal {f} finally {f}}; f",
        "proc f {} {try -signal {while 1 {}} on signal {} {f}}; f",
        "proc f {} {try -signal {f} on signal {} {f} on error {} {f}}; f",
        "proc f {} {try {f} finally {f}}; f",
        "proc f {} {try {f} on error {} {f}}; f",
        "proc f {} {catch -signal f; f}; f",
        "proc f {} {lappend jim::defer f f; f}; f",
        // A stop at the deepest levels the interpreter allows, with a finally body after it.
        ("set ::s {catch {eval $::s}; try {while 1 {}} finally {set x 1}}; "
         "try {eval $::s} finally {set ::after 1}"),
        ("set ::s {catch {eval $::s}; try {while 1 {}} finally {set x 1}}; "
         "if 1 {try {eval $::s} finally {set ::after 1}}"),
        // A command of the page's own under the name of the one that refuses.
        ("namespace eval ns {proc \"\\x01stopped\" args {set ::after 1}; "
         "try {while 1 {}} finally {set x 1}}"),
        // Scripts that evaluate themselves twice over, with no loop or procedure.
        "set ::s {catch {eval $::s}; catch {eval $::s}}; eval $::s",
        "set ::s {if 1 {catch {subst {[uplevel #0 $::s]}}; catch {uplevel #0 $::s}}}; eval $::s",
        // The loops keep their check under another name (last: it takes while away).
        "rename while w; w 1 {}",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        expectFailure(STOPPED, script);
        takeLog();
        EXPECT_LT(timed(script, [&] { EXPECT_FALSE(runAs("box", script)); }), HANG);
        const std::string log = takeLog();
        EXPECT_EQ(lines(log), 1) << log;
        EXPECT_EQ(variable("after"), "");
        ui().update(0.0);
        ASSERT_TRUE(runAs("box", "unset -nocomplain ::after"));
    }
}

// The stop refuses commands through Jim's trace hook until the script returns: a trace of the
// page's own is left as it was, and runs for the next frame's scripts.
TEST_F(TclSandboxTest, APagesTraceOutlivesAStop) {
    const std::string script = "proc tr {args} {incr ::traced}; xtrace tr; while 1 {}";
    expectFailure(STOPPED, script);
    EXPECT_FALSE(runAs("box", script));
    ui().update(0.0);
    ASSERT_TRUE(runAs("box", "set ::traced 0; set x 1; xtrace {}"));
    EXPECT_EQ(variable("traced"), "2");
}

// A loop whose body runs no command sees the stop itself, on its next turn: here the budget is
// spent (and the mask cleared, as a catch would) before the loop's first turn.
TEST_F(TclSandboxTest, ALoopWithAnEmptyBodyStopsAtItsNextTurn) {
    Jim_CreateCommand(
        ui().getInterpreter(), "spend",
        [](Jim_Interp* interp, int, Jim_Obj* const*) {
            while (!RocketSystem::instance_->getSandbox().spent()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            interp->sigmask = 0;
            return JIM_OK;
        },
        nullptr, nullptr);
    const char* const scripts[] = {
        "spend; foreach x {a b 3} {}",
        "spend; lmap x {a b 3} {}",
        "spend; loop x 0 3 {}",
        "spend; for {set x 0} {$x < 3} {incr x} {}",
        "spend; set x 0; while {[incr x] < 3} {}",
        "spend; time {incr x} 3",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        expectFailure(STOPPED, script);
        ASSERT_TRUE(runAs("box", "unset -nocomplain x"));
        EXPECT_LT(timed(script, [&] { EXPECT_FALSE(runAs("box", script)); }), HANG);
        EXPECT_NE(variable("x"), "3");
        ui().update(0.0);
    }
}

// A single command cannot take all the memory: results above 16 MiB (or 2 Mi list elements)
// are refused with an error, and what stays below works as in Jim.
TEST_F(TclSandboxTest, LargeResultsAreRefused) {
    // Building the results near the bound takes a while in a sanitizer build.
    ui().getSandbox().setBudget(std::chrono::seconds(60));
    const std::string tooLong = ": result would be longer than 16777216 bytes";
    const std::string tooMany = ": result would have more than 2097152 elements";
    expectResults({
        {"string repeat x 16777217", false, "string repeat" + tooLong},
        {"string repe ab 8388609", false, "string repeat" + tooLong},
        {"string length [string repeat [string repeat ab 2048] 4096]", true, "16777216"},
        {"string repeat {} 1000000000000000000", true, ""},
        {"string repe x {1+2}", true, "xxx"},
        {"lrepeat 2097153 x", false, "lrepeat" + tooMany},
        {"lrepeat 1048577 a b", false, "lrepeat" + tooMany},
        {"llength [lrepeat 3 a b]", true, "6"},
        {"lrepeat -1 x", false, "wrong # args: should be \"lrepeat count ?value ...?\""},
        {"range 50000000", false, "range" + tooMany},
        {"range 50000000 0 -1", false, "range" + tooMany},
        {"range -9223372036854775808 9223372036854775807", false, "range" + tooMany},
        {"range 1 10 3", true, "1 4 7"},
        {"range 0 10 0", false, "Invalid (infinite?) range specified"},
        {"format %16777217s x", false, "format" + tooLong},
        {"format %*s 999999999999 x", false, "format" + tooLong},
        {"set x [string repeat [string repeat x 3000] 3000]; format %s%s $x $x", false,
         "format" + tooLong},
        {"format %.*s|%-*s|%5c 2 abcdef 3 a 65", true, "ab|a  |    A"},
        {"format %s%s%s a b", false, "not enough arguments for all format specifiers"},
        {"pack v 1 -intle 8 16000000000", false, "pack" + tooLong},
        {"pack v 1 -str 8 9223372036854775800", false, "pack" + tooLong},
        {"set v {}; pack v 0x41 -intle 8 8; string length $v", true, "2"},
        {"pack v 1 -intle 100", false, "bad bitwidth: 100"},
        {"pack v 1 -intle 8 -1", false, "bad bitoffset: -1"},
        {"join [lrepeat 2000000 x] [string repeat y 16]", false, "join" + tooLong},
        {"join {a b c} -", true, "a-b-c"},
    });
}

// Glob patterns match as in Jim, at a cost that does not grow with the number of stars.
TEST_F(TclSandboxTest, GlobPatternsMatchWithoutBacktracking) {
    const std::string runaway = "[string repeat *a 12]b [string repeat a 80]";
    expectResults({
        {"string match " + runaway, true, "0"},
        {"lsearch -glob [list [string repeat a 80]] [string repeat *a 12]b", true, "-1"},
        {"switch -glob [string repeat a 80] [string repeat *a 12]b {set r 1} default {set r 2}",
         true, "2"},
        // Jim 0.81 reads past the end of the text here.
        {"string match {?*a} {}", true, "0"},
        {"string match -nocase A*C abc", true, "1"},
        {"string match {a[b-d]?} acx", true, "1"},
        {"string match -nocase {[A-C]} b", true, "1"},
        {"string match {[^a]} ^", true, "1"},
        {"string match {[a-]} b", true, "0"},
        {"string match {a[-z]} a-", true, "1"},
        {"string match {[a} a", true, "1"},
        {"string match {[]} x", true, "0"},
        {"string match {\\*} *", true, "1"},
        {"string match *a*b*c* xaybzc", true, "1"},
        {"string match *a*b*c* xaybz", true, "0"},
        {"string match a*a aa", true, "1"},
        {"string match a*a a", true, "0"},
        {"string match {} {}", true, "1"},
        {"string match", false,
         "wrong # args: should be \"string match ?-nocase? pattern string\""},
        {"lsearch -glob {ab cd ef} c*", true, "1"},
        {"lsearch -all -inline -glob {a1 b2 a3} a*", true, "a1 a3"},
        {"lsearch -glob -not {a b} a", true, "1"},
        {"lsearch -glob -bool -all {a b a} a", true, "1 0 1"},
        {"lsearch -glob -nocase {ABC} a*", true, "0"},
        {"lsearch -glob -stride 2 -index 1 -inline {x 1 y 2} 2", true, "y 2"},
        {"lsearch -glob -all -inline -stride 2 {a 1 b 2 a 3} a", true, "a 1 a 3"},
        {"lsearch -glob -index 5 {{a b}} b", false, "index \"5\" out of range"},
        {"lsearch -glob -stride 2 {a b c} a", false,
         "list size must be a multiple of the stride length"},
        {"switch -glob abc {a* - b* {set r x} default {set r y}}", true, "x"},
        {"switch -glob -- b a {set r 1} b - c {set r 2}", true, "2"},
        {"switch -glob x {x -}", false, "no body specified for pattern \"x\""},
        {"switch -regexp -- abc {^a.c$ {set r re}}", true, "re"},
    });
}

// Regular expressions mean what they mean in Jim, and one that would backtrack for minutes ends
// with an error instead, however it is reached.
TEST_F(TclSandboxTest, RegularExpressionsMatchUnderALimit) {
    // The rows expect the match limit, never the budget, however slow the machine.
    ui().getSandbox().setBudget(std::chrono::minutes(10));
    const std::string limit = "error while matching pattern: match limit exceeded";
    expectResults({
        {"regexp {(a+)+b} [string repeat a 34]", true, "0"},
        {"regexp {(a+)+[bc]} [string repeat a 34]", false, limit},
        {"regsub -all {(a|aa)+[bc]} [string repeat a 60] x", false, limit},
        {"lsearch -regexp [list [string repeat a 34]] {(a+)+[bc]}", false, limit},
        {"switch -regexp [string repeat a 34] {(a+)+[bc]} {set r 1}", false, limit},
        // Jim 0.81 appends the replacement here for ever.
        {"regsub -all {x*} anything !", true, "!a!n!y!t!h!i!n!g!"},
        {"regsub -all {} abc -", true, "-a-b-c"},
        {"regexp -inline {(\\d+)-(\\d+)} {x 12-34 y}", true, "12-34 12 34"},
        {"regexp -indices -inline {(b)|(c)} abc", true, "{1 1} {1 1} {-1 -1}"},
        {"regexp -all -inline {a*} baaab", true, "{} aaa {}"},
        {"regexp -all {[[:digit:]]+} a1b22c333", true, "3"},
        {"regexp -line -all -inline {^\\w} \"ab\\ncd\"", true, "a c"},
        {"regexp -start 1 -inline {^a|b} ab", true, "b"},
        {"regexp {\\mfoo\\M} {a foo b}", true, "1"},
        // Jim folds the pattern's own characters, not those of its escapes.
        {"regexp -nocase {\\x61} A", true, "0"},
        {"regsub {(\\w+) (\\w+)} {hello world} {\\2 \\1}", true, "world hello"},
        {"regsub -all -nocase A aAa x", true, "xxx"},
        {"regexp {a{100}} a", false,
         "couldn't compile regular expression pattern: invalid repetition count(s)"},
        // Jim 0.81 takes a count that wraps to -1 and then reads before the text.
        {"regexp {a{-1}} a", false,
         "couldn't compile regular expression pattern: invalid repetition count(s)"},
        {"regexp {(} a", false,
         "couldn't compile regular expression pattern: parentheses () not balanced"},
        {"regexp -foo a b", false,
         "bad switch \"-foo\": must be --, -all, -indices, -inline, -line, -nocase, or -start"},
        {"regexp -inline a b c", false, "regexp match variables not allowed when using -inline"},
    });
}

// All the scripts of one update share one budget: however many timers run away, the update
// ends soon after the budget; the timer that was stopped goes, the others wait.
TEST_F(TclSandboxTest, AnUpdateSharesOneBudgetAmongItsTimers) {
    ASSERT_TRUE(runAs("box",
                      "set ::go 0; for {set i 0} {$i < 5} {incr i} {repeat 1 {if {$::go} "
                      "{while 1 {}}}}; repeat 1 {incr ::ticks}; set ::go 1"));
    ASSERT_EQ(ui().getRepeatTimers().size(), 6u);
    ASSERT_EQ(variable("ticks"), "1");
    takeLog();
    for (std::size_t runaway = 5; runaway > 0; --runaway) {
        SCOPED_TRACE(runaway);
        expectFailure(STOPPED, "if {$::go} {while 1 {}}");
        expectFailure("repeat timer removed: its script was stopped", "if {$::go} {while 1 {}}");
        EXPECT_LT(timed("update", [&] { ui().update(1.0); }), 4 * BUDGET);
        EXPECT_EQ(ui().getRepeatTimers().size(), runaway);
        EXPECT_EQ(lines(takeLog()), 2);
    }
    EXPECT_EQ(variable("ticks"), "1");
    ui().update(1.0);
    EXPECT_EQ(variable("ticks"), "2");
    EXPECT_EQ(takeLog(), "");
}

TEST_F(TclSandboxTest, ADelayAfterASpentBudgetRunsAtTheNextUpdate) {
    expectFailure(STOPPED, "while 1 {}");
    ASSERT_TRUE(
        runAs("box", "delay 1 {while 1 {}}; delay 1 {set ::late 1}; delay 3 {set ::last 1}"));
    ui().update(1.0);
    EXPECT_EQ(variable("late"), "");
    ui().update(0.5);
    EXPECT_EQ(variable("late"), "1");
    EXPECT_EQ(ui().getDelayTimers().size(), 1u);
    ui().update(1.5);
    EXPECT_EQ(variable("last"), "1");
}

TEST_F(TclSandboxTest, ARepeatWhoseFirstRunIsStoppedGoesAtOnce) {
    expectFailure(STOPPED, "repeat 1 {while 1 {}}; set ::after 1");
    expectFailure("repeat timer removed: its script was stopped", "while 1 {}");
    EXPECT_FALSE(runAs("box", "repeat 1 {while 1 {}}; set ::after 1"));
    EXPECT_TRUE(ui().getRepeatTimers().empty());
    EXPECT_EQ(variable("after"), "");
    const std::string log = takeLog();
    EXPECT_EQ(lines(log), 2) << log;
    EXPECT_NE(log.find("repeat timer removed: its script was stopped"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(STOPPED) + " (root document =  scripts/page.rml)., command "
                                              "begins with 'repeat 1 {while\n"),
              std::string::npos)
        << log;
}

}  // namespace

// A command the sandbox cannot put itself in front of (a procedure took its name) is named and
// removed, not left unbounded; the others are installed.
TEST(TclSandboxInstallTest, ACommandThatCannotBeWrappedIsNamedAndRemoved) {
    Jim_Interp* interp = Jim_CreateInterp();
    Jim_RegisterCoreCommands(interp);
    Jim_packInit(interp);
    Jim_arrayInit(interp);
    ASSERT_EQ(Jim_Eval(interp, "proc join {args} {return mine}; rename switch {}"), JIM_OK);
    {
        TclSandbox sandbox;
        EXPECT_EQ(sandbox.install(interp), "join switch");
        EXPECT_NE(Jim_Eval(interp, "join {a b}"), JIM_OK);
        EXPECT_EQ(Jim_Eval(interp, "lrepeat 2 x"), JIM_OK);
        EXPECT_STREQ(Jim_String(Jim_GetResult(interp)), "x x");
    }
    Jim_FreeInterp(interp);
}

namespace {

const char* const WIDE_BOX =
    "position: absolute; left: 0px; top: 0px; width: 400px; height: 400px;";

// Every script of a frame (the pointer's event, the timers) shares one budget: a handler that the
// pointer reaches every frame is stopped once, goes with a line, and later frames run at full
// speed without it.
TEST_F(TclSandboxTest, AHandlerStoppedOnceIsNotRunAgain) {
    expectFailure(STOPPED, "while 1 {}", "scripts/hover.rml");
    expectFailure("mousemove handler removed: its script was stopped", "while 1 {}",
                  "scripts/hover.rml");
    writeDocument("scripts/hover.rml", "<div id='hot' style='" + std::string(WIDE_BOX) +
                                           "' onmousemove='while 1 {}'/><div id='cold'/>");
    ASSERT_TRUE(ui().loadDocument("scripts/hover.rml", true));
    ui().update(0.0);
    ASSERT_TRUE(runAs("cold", "delay 0.5 {set ::late 1}"));
    for (unsigned frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const auto took = timed("frame", [&] {
            ui().setMousePosition(100 + frame, 100);
            ui().update(1.0);
        });
        // The first frame's budget went to the handler: the delay waits for the next frame.
        EXPECT_EQ(variable("late"), frame == 0 ? "" : "1");
        if (frame > 0) {
            EXPECT_LT(took, BUDGET);
        }
    }
}

// What the interpreters hold is bounded: the script that passes the bound is stopped at its next
// command with one line, and no script starts while the bound stays passed (without a line of
// its own).
TEST_F(TclSandboxTest, MemoryPastItsBoundStopsTheScripts) {
    // Building hundreds of megabytes takes a while in a sanitizer build.
    ui().getSandbox().setBudget(std::chrono::seconds(60));
    const std::string over = "script was stopped: page scripts hold more than 256 MiB";
    const std::string grow = "incr ::n; lappend ::l [string repeat $::k 16000]; incr ::m";
    expectFailure(over, grow);
    expectFailure("repeat timer removed: its script was stopped", grow);
    ASSERT_TRUE(
        runAs("box", "set ::n 0; set ::k [string repeat x 1000]; repeat 0.001 {" + grow + "}"));
    // 16 MB a frame: the bound is passed within 17 frames.
    for (int frame = 0; frame < 40 && !ui().getRepeatTimers().empty(); ++frame) {
        ui().update(1.0);
    }
    EXPECT_TRUE(ui().getRepeatTimers().empty());
    EXPECT_LE(std::stoi(variable("n")), 17);
    // The run that passed the bound went no further than the command that passed it.
    EXPECT_EQ(std::stoi(variable("m")), std::stoi(variable("n")) - 1);
    EXPECT_FALSE(runAs("box", "set ::after 1"));
    EXPECT_EQ(variable("after"), "");
}

// A page cannot have more timers pending than MAX_PENDING_TIMERS (delay, repeat and flash
// together): the script that asks for one more is stopped with one line and spends its frame's
// budget, so a timer that starts two for each that fires costs a line a frame, not a frame.
TEST_F(TclSandboxTest, PendingTimersAreBounded) {
    ASSERT_TRUE(runAs("box", "for {set i 0} {$i < 999} {incr i} {delay 1 {}}; repeat 1 {}"));
    for (const std::string command : {"flash this 1 x", "delay 1 {}", "repeat 1 {}"}) {
        const std::string script = command + "; set ::after 1";
        SCOPED_TRACE(script);
        expectFailure("script was stopped: " + command.substr(0, command.find(' ')) +
                          " refused: 1000 timers are pending, as many as a page may have",
                      script);
        EXPECT_FALSE(runAs("box", script));
        EXPECT_EQ(variable("after"), "");
        ui().update(0.0);
    }
    EXPECT_EQ(ui().pendingTimers(), RocketSystem::MAX_PENDING_TIMERS);
}

// A timer that starts two each time it fires doubles the pending timers each frame until the
// bound; from then on each frame runs its scripts up to the first that asks for one too many,
// which is stopped with a line, and the frame goes on at full speed.
TEST_F(TclSandboxTest, ATimerFanOutCostsALineAFrame) {
    const std::string fanOut = "proc again {} {delay 0.001 again; delay 0.001 again}; again";
    // 2, 4, ... 512 timers pending after the first eight frames; the ninth passes 1000.
    const int frames = 12;
    const int bounded = frames - 8;
    trellin_test::expectLog(
        "RocketTcl error: script was stopped: delay refused: 1000 timers are "
        "pending, as many as a page may have (root document =  "
        "scripts/page.rml)., command begins with 'again",
        bounded);
    ASSERT_TRUE(runAs("box", fanOut));
    for (int frame = 1; frame <= frames; ++frame) {
        SCOPED_TRACE(frame);
        ui().update(1.0);
        EXPECT_LE(ui().pendingTimers(), RocketSystem::MAX_PENDING_TIMERS + 1);
        EXPECT_EQ(lines(takeLog()), frame > frames - bounded ? 1 : 0);
    }
}

}  // namespace
