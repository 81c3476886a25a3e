/*
 * Tests how element event texts are handled: a value that names an rml document loads it as the
 * new root, and any other value runs as a Tcl script with the event's target as this. The fixture
 * loads scripts/page.rml (a div #box holding a span #inner) and registers a global handler under
 * the key log, whose calls are recorded in events as "global:call:" plus the arguments. Page and
 * global call handlers, unload and postload scripts, and the delay, repeat and flash timers are
 * then driven through ui().update(delta). The tests check that timers are dropped with their
 * document and that a closed page starts none.
 */
#include <gtest/gtest.h>

#include "tests/support/LogCheck.h"
#include "tests/ui/UiTestSupport.h"

using namespace orvo;
using ui_test::UiTest;

namespace {

class RocketEventTest : public UiTest {
protected:
    // The base SetUp runs first, before ui() is used; page.rml becomes the root (second argument
    // true), so later loads and adds are measured against it.
    void SetUp() override {
        UiTest::SetUp();
        writeDocument("scripts/page.rml",
                      "<div id='box' class='plain' onclick='call clicked'>"
                      "<span id='inner'>x</span></div>");
        writeDocument("scripts/next.rml", "<p id='next'>next</p>");
        ASSERT_TRUE(ui().loadDocument("scripts/page.rml", true));
        ui().registerGlobalEventHandler("log", handler("global"));
    }

    // Clicks through Rocket itself, so the event bubbles from the element to its ancestors'
    // listeners.
    void click(const std::string& id) { element(id)->Click(); }
    // Advances the UI by delta seconds and returns the timer clock the timers are measured
    // against.
    double clockAfter(double delta) {
        ui().update(delta);
        return ui().getTimerClock();
    }
};

// By the expected log lines, ".rm" and ".rml.rml" both reach Tcl as unknown commands and leave the
// root alone, "set x next.rml" runs as a valid script, and only "next.rml" replaces the root.
TEST_F(RocketEventTest, EventTextsLoadDocumentsOrRunAsTcl) {
    trellin_test::expectLog(
        "RocketTcl error: invalid command name \".rm\" (root document =  scripts/page.rml)., "
        "command begins with '.rm");
    trellin_test::expectLog(
        "RocketTcl error: invalid command name \".rml.rml\" (root document =  scripts/page.rml)., "
        "command begins with '.rml.rml");
    struct Case {
        const char* value;
        const char* root;
    };
    const Case cases[] = {
        // Three characters or fewer, or a blank anywhere: Tcl.
        {".rm", "scripts/page.rml"},
        {"set x next.rml", "scripts/page.rml"},
        {".rml.rml", "scripts/page.rml"},
        {"next.rml", "scripts/next.rml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case starts again from page.rml as the root, so a case that loaded next.rml does
        // not change the next case's starting point.
        ASSERT_TRUE(ui().loadDocument("page.rml", false));
        ui().processEvent(element("box"), "click", c.value);
        EXPECT_EQ(ui().getRootDocument(), c.root);
    }
}

TEST_F(RocketEventTest, AnElementsEventRunsItsScriptWithTheTargetAsThis) {
    trellin_test::expectLog("Rocket Error: Failed to load document next.rml, could not open file.");
    // The add succeeds although Rocket logs that it could not open the bare name; #next is found
    // afterwards.
    ASSERT_TRUE(ui().addDocument("next.rml", true));
    // The handler is set after the document is loaded and still runs, so the onclick attribute is
    // read when the click happens.
    element("next")->SetAttribute("onclick", "set ::who [get_attribute this id]");
    click("next");
    EXPECT_EQ(ui().getVariableValue("who"), "next");
    // A click on the span bubbles to the div's listener with the span as the target.
    click("inner");
    EXPECT_EQ(events, std::vector<std::string>{"global:call:clicked"});
    // The event element is the span that was clicked, not the div whose listener ran.
    EXPECT_EQ(ui().getEventElement(), element("inner"));
}

TEST_F(RocketEventTest, TheRootDocumentsUnloadRunsNothingAnotherDocumentsDoes) {
    trellin_test::expectLog(
        "Rocket Error: Failed to load document second.rml, could not open file.", 2);
    writeDocument("scripts/second.rml", "<p>s</p>", "onunload='call second gone'");
    writeDocument("scripts/root.rml", "<p>r</p>", "onunload='call root gone'");
    ASSERT_TRUE(ui().loadDocument("root.rml", false));
    ASSERT_TRUE(ui().addDocument("second.rml", true));
    // Closing runs the root's unload first, then the other document's.
    ui().closeCurrentDocuments();
    // The root's name is cleared before closing, so both run here.
    EXPECT_EQ(events,
              (std::vector<std::string>{"global:call:root gone", "global:call:second gone"}));
    events.clear();

    ASSERT_TRUE(ui().loadDocument("scripts/root.rml", true));
    ASSERT_TRUE(ui().addDocument("second.rml", true));
    // A reload keeps the root open, so only the added document's unload runs.
    ui().reloadCurrentDocuments();
    EXPECT_EQ(events, std::vector<std::string>{"global:call:second gone"});
}

TEST_F(RocketEventTest, CallReachesThePageHandlerThenTheGlobalOnesInOrder) {
    // A handler for another page never fires, and a second registration for the same page replaces
    // the first: only "page" is recorded, not "first page".
    ui().registerPageEventHandler("scripts/next.rml", handler("wrong page"));
    ui().registerPageEventHandler("scripts/page.rml", handler("first page"));
    ui().registerPageEventHandler("scripts/page.rml", handler("page"));
    ui().registerGlobalEventHandler("second", handler("second"));
    ui().registerGlobalEventHandler("third", handler("third"));
    // Registering a key again drops its old entry and appends the new one, so the order becomes
    // log, third, second: the middle entry moves to the end rather than keeping its slot.
    ui().registerGlobalEventHandler("second", handler("second again"));
    // The double blank between 1 and 2 reaches the handlers as one blank, as Tcl splits the words.
    ASSERT_TRUE(runAs("inner", "call start_game 1  2"));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "page:call:start_game 1 2", "global:call:start_game 1 2",
                          "third:call:start_game 1 2", "second again:call:start_game 1 2"}));
    events.clear();

    // Removing moves the last pair into the gap; the page handler leaves the globals alone.
    ui().removePageEventHandler("scripts/page.rml");
    ui().removeGlobalEventHandler("log");
    // Removing a key that was never registered changes nothing.
    ui().removeGlobalEventHandler("unknown");
    ASSERT_TRUE(runAs("inner", "call again"));
    EXPECT_EQ(events, (std::vector<std::string>{"second again:call:again", "third:call:again"}));
}

TEST_F(RocketEventTest, ScriptErrorsAreLoggedWithTheirStart) {
    trellin_test::expectLog(
        "RocketTcl error: invalid command name \"this_is_no_command\" (root document =  "
        "scripts/page.rml)., command begins with 'this_is_no_comm");
    // Clears what SetUp logged, so the next takeLog holds only this script's line.
    takeLog();
    EXPECT_FALSE(runAs("box", "this_is_no_command with arguments"));
    // The log line carries colour escapes around the label, and the script's first 15 characters.
    EXPECT_EQ(takeLog(),
              "\x1b[31mRocketTcl error: \x1b[37minvalid command name \"this_is_no_command\" "
              "(root document =  scripts/page.rml)., command begins with 'this_is_no_comm\n"
              "\x1b[37m");
    // The interpreter is still usable after a failed script.
    EXPECT_TRUE(ui().executeTclString("set short 1", "__empty__"));
}

// A return at a script's top level ends it as it ends a sourced file in plain Jim.
TEST_F(RocketEventTest, ATopLevelReturnEndsTheScriptWithTheCodeItAsksFor) {
    const struct {
        const char* script;
        bool succeeds;
        const char* line;
    } rows[] = {
        {"return", true, nullptr},
        {"if {1} return; call never", true, nullptr},
        {"return -level 1 done", true, nullptr},
        {"return -code error boom", false,
         "RocketTcl error: boom (root document =  scripts/page.rml)., command begins with "
         "'return -code er"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        // Only the row that fails expects a log line; the others must log nothing.
        if (row.line != nullptr) trellin_test::expectLog(row.line);
        EXPECT_EQ(runAs("box", row.script), row.succeeds);
        EXPECT_TRUE(events.empty());
        // The interpreter is left as a plain return leaves it: the next script runs as usual.
        EXPECT_TRUE(runAs("box", "call after"));
        EXPECT_EQ(events, std::vector<std::string>{"global:call:after"});
        events.clear();
    }
}

TEST_F(RocketEventTest, DelayRunsOnceWhenDue) {
    ASSERT_TRUE(runAs("box", "delay 0.5 {call late [get_attribute this id]}"));
    // 0.3 of 0.5 seconds has passed, so nothing runs; the second 0.3 brings the total to 0.6 and
    // the script runs once, with box still as this.
    ui().update(0.3);
    EXPECT_TRUE(events.empty());
    ui().update(0.3);
    EXPECT_EQ(events, std::vector<std::string>{"global:call:late box"});
    ui().update(1.0);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(RocketEventTest, RepeatRunsAtOnceThenOncePerDueUpdate) {
    ASSERT_TRUE(runAs("box", "repeat 1.0 {call tick}"));
    // A repeat runs its script as soon as it starts, then after each full period.
    EXPECT_EQ(events.size(), 1u);
    ui().update(0.5);
    EXPECT_EQ(events.size(), 1u);
    ui().update(0.5);
    EXPECT_EQ(events.size(), 2u);
    // However many periods one long frame holds, it runs once.
    ui().update(3.0);
    EXPECT_EQ(events.size(), 3u);
    // Stopping from #inner leaves #box's timer alone, so the next update adds a fourth run.
    ASSERT_TRUE(runAs("inner", "repeat stop_this"));
    ui().update(1.0);
    EXPECT_EQ(events.size(), 4u);
    ASSERT_TRUE(runAs("box", "repeat stop_this"));
    ui().update(1.0);
    EXPECT_EQ(events.size(), 4u);

    // Time 0: at once and then on every update until stopped.
    ASSERT_TRUE(runAs("box", "repeat 0 {call zero}"));
    ui().update(0.0);
    ui().update(0.0);
    EXPECT_EQ(events.size(), 7u);
    ASSERT_TRUE(runAs("box", "repeat stop_all"));
    ui().update(0.0);
    EXPECT_EQ(events.size(), 7u);
}

TEST_F(RocketEventTest, FlashSwapsClassesEachPeriodUntilStopped) {
    // A period of zero or below is accepted as a command but starts no timer and leaves the class
    // as it was.
    ASSERT_TRUE(runAs("box", "flash box 0 lit"));
    ASSERT_TRUE(runAs("box", "flash box -1 lit"));
    EXPECT_EQ(attribute("box", "class"), "plain");
    EXPECT_TRUE(ui().getFlashTimers().empty());

    ASSERT_TRUE(runAs("box", "flash box 0.25 lit"));
    // The first swap happens at once, then again after each 0.25 seconds.
    EXPECT_EQ(attribute("box", "class"), "lit");
    ui().update(0.25);
    EXPECT_EQ(attribute("box", "class"), "plain");
    ui().update(0.25);
    EXPECT_EQ(attribute("box", "class"), "lit");
    ASSERT_TRUE(runAs("box", "flash this stop"));
    // Stopping restores the element's own class, whichever phase the flash was in.
    EXPECT_EQ(attribute("box", "class"), "plain");
    EXPECT_TRUE(ui().getFlashTimers().empty());
}

TEST_F(RocketEventTest, DueDelaysRunInStartOrderAfterTheFlashSwaps) {
    ASSERT_TRUE(runAs("box", "flash box 1.0 lit"));
    ASSERT_TRUE(runAs("box", "delay 1.0 {call first [get_attribute box class]}"));
    ASSERT_TRUE(runAs("box", "delay 0.5 {call second [get_attribute box class]}"));
    // At 1.0 seconds the flash swaps lit back to plain before either delay runs; the delays then
    // run in the order they were started, not the order they fell due.
    ui().update(1.0);
    EXPECT_EQ(events,
              (std::vector<std::string>{"global:call:first plain", "global:call:second plain"}));
}

TEST_F(RocketEventTest, ClosingADocumentDropsItsTimers) {
    trellin_test::expectLog("Rocket Error: Failed to load document next.rml, could not open file.");
    ASSERT_TRUE(ui().addDocument("next.rml", true));
    ASSERT_TRUE(runAs("box", "delay 1 {load_document next.rml}"));
    ASSERT_TRUE(runAs("next", "delay 1 {call from next}; repeat 1 {call tick next}"));
    ASSERT_TRUE(runAs("box", "delay 1 {call from page}"));
    // The repeat ran once at once; clearing makes the check below look only at what the update
    // runs.
    events.clear();
    // The first due command replaces both documents: what is due for them does not run.
    ui().update(1.0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ui().getDelayTimers().empty());
    EXPECT_TRUE(ui().getRepeatTimers().empty());
    EXPECT_EQ(ui().getRootDocument(), "scripts/next.rml");
}

// A script that replaced its own page, or the unload script of a closing page, starts no timer:
// the lists hold nothing for a closed document.
TEST_F(RocketEventTest, AClosedPageStartsNoTimers) {
    trellin_test::expectLog(
        "Rocket Error: Failed to load document other.rml, could not open file.");
    writeDocument("scripts/other.rml", "<p id='o'>o</p>",
                  "onunload='repeat 1 {call ghost}; delay 1 {call ghost}; flash this 1 lit'");
    // Adding other.rml means the load below closes it, which runs its unload script.
    ASSERT_TRUE(ui().addDocument("other.rml", true));
    // The load closes page.rml and other.rml, so the rest of this script and other.rml's unload
    // script each try to start timers for a closed page; each command still succeeds but starts
    // nothing.
    ASSERT_TRUE(runAs("box",
                      "load_document next.rml; repeat 1 {call tick}; delay 1 {call late}; "
                      "flash this 1 lit"));
    EXPECT_TRUE(ui().getRepeatTimers().empty());
    EXPECT_TRUE(ui().getDelayTimers().empty());
    EXPECT_TRUE(ui().getFlashTimers().empty());
    events.clear();
    // Three seconds pass, so any one-second timer that had been started would have fired.
    for (int i = 0; i < 3; ++i) {
        ui().update(1.0);
    }
    EXPECT_TRUE(events.empty());
    // The page that is open now still starts its timers.
    ASSERT_TRUE(runAs("next", "repeat 1 {call tick}"));
    EXPECT_EQ(ui().getRepeatTimers().size(), 1u);
}

TEST_F(RocketEventTest, PostloadRunsOnceAtTheNextUpdate) {
    trellin_test::expectLog("Rocket Error: Failed to load document post.rml, could not open file.");
    writeDocument("scripts/post.rml", "<p>p</p>", "onpostload='call posted'");
    ASSERT_TRUE(ui().addDocument("post.rml", true));
    // Adding the document runs no postload script; the first update runs it once, and the second
    // runs nothing more.
    EXPECT_TRUE(events.empty());
    ui().update(0.0);
    ui().update(0.0);
    EXPECT_EQ(events, std::vector<std::string>{"global:call:posted"});
}

}  // namespace
