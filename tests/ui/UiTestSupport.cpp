/*
 * Provides the gtest fixture and helpers for UI tests, which run against a real UI service, string
 * table and graphics system. SetUp registers the services and routes the log into `console`, and
 * TearDown deregisters them and stops the log copy, so each test starts from the same state. The
 * helpers write RML documents into `files`, run Tcl as if an element fired an event, find elements
 * and attributes across the open documents, and drain the captured log. Handlers made by `handler`
 * all append to the one `events` list, so their order can be checked.
 */
#include "tests/ui/UiTestSupport.h"

#include <chrono>

#include <jim.h>

#include "core/locator/ServiceSingleton.h"
#include "core/strings/ZqStringTable.h"
#include "graphics/GraphicsSystem.h"
#include "tests/support/LogCheck.h"
#include "tests/ui/UiServiceSetup.h"
#include "ui/RocketStrings.h"
#include "ui/tcl/TclSandbox.h"

using namespace orvo;

namespace ui_test {

// Records the element and appends "name:type:value" to the shared log; a handler named "b"
// receiving a click with an empty value adds "b:click:".
void RecordingHandler::processEvent(Rocket::Core::Element* element, const ZqString& eventType,
                                    const ZqString& value) {
    lastElement = element;
    log_->push_back(name_ + ":" + eventType.c_str() + ":" + value.c_str());
}

void UiTest::SetUp() {
    // Log output is copied into `console` until TearDown passes nullptr, and `takeLog` reads it
    // from there.
    trellin_test::copyLog(&console);

    ASSERT_NE(Locator::registerService<GraphicsSystem>("GraphicsSystem"), nullptr);
    // The 1024x600 display is in place before the UI service is started below.
    GraphicsSystem::instance_->getCurrentRenderTarget()->setDisplayDimensions(1024, 600);

    ASSERT_TRUE(startUiService(files));
    // Heavy but finite scripts must not meet the second a page gets when the machine is loaded
    // (parallel tests, a sanitizer build); the tests of the budget set their own.
    ui().getSandbox().setBudget(std::chrono::seconds(20));
    // "S_SAME" maps to its own key.
    ASSERT_TRUE(startStringTable(files, {{"S_START", "Démarrer"}, {"S_SAME", "S_SAME"}}));
}

// Undoes SetUp so the next test registers fresh services and uses no leftover root path.
void UiTest::TearDown() {
    Locator::deregisterService<RocketSystem>();
    Locator::deregisterService<ZqStringTable>();
    Locator::deregisterService<GraphicsSystem>();
    trellin_test::copyLog(nullptr);
    FileBase::setRootPath(ZqString());
}

void UiTest::write(const std::string& path, const std::string& text) const {
    files.write(path, text);
}

void UiTest::writeDocument(const std::string& path, const std::string& body,
                           const std::string& bodyAttributes, const std::string& style) const {
    // The page title is the path, and the caller's style comes after the default body rule.
    write(path, "<rml><head><title>" + path + "</title><style>body { font-family: DejaVu Sans; " +
                    "font-size: 20px; } " + style + "</style></head><body " + bodyAttributes + ">" +
                    body + "</body></rml>");
}

// Reads the interpreter's result after the last script run.
std::string UiTest::result() const { return Jim_String(Jim_GetResult(ui().getInterpreter())); }

bool UiTest::runAs(const std::string& id, const std::string& script) {
    // An empty id clears the event element, and an id that matches nothing also leaves it null.
    ui().setEventElement(id.empty() ? nullptr : element(id));
    return ui().executeTclString(script.c_str(), "test");
}

// Searches the current documents in order and returns the first match, or nullptr if no document
// has the id.
Rocket::Core::Element* UiTest::element(const std::string& id) const {
    for (Rocket::Core::ElementDocument* document : ui().getCurrentDocuments()) {
        if (Rocket::Core::Element* found = document->GetElementById(id)) {
            return found;
        }
    }
    return nullptr;
}

std::string UiTest::attribute(const std::string& id, const std::string& name) const {
    Rocket::Core::Element* found = element(id);
    return found != nullptr ? found->GetAttribute<Rocket::Core::String>(name, "") : "<none>";
}

boost::shared_ptr<RecordingHandler> UiTest::handler(const std::string& name) {
    // Every handler appends to the fixture's `events`, so one list keeps the order of events
    // across handlers.
    return boost::shared_ptr<RecordingHandler>(new RecordingHandler(name, &events));
}

std::string UiTest::takeLog() {
    std::string text;
    // The swap empties `console`, so the next call returns only lines logged after this one.
    text.swap(console);
    return text;
}

}  // namespace ui_test
