/*
 * Runs Tcl scripts for Rocket events, routes "call" events to registered handlers, resolves
 * element ids for the Tcl commands and drives the delay, repeat and flash timers. processEvent
 * sets the event element that getEventElement and the timer commands read, then either loads an
 * .rml document or runs the value through executeTclString. Every script runs under a
 * TclSandbox::Script guard, and processStoppable detects a stop by comparing the sandbox's stop
 * count before and after. updateTimedElements advances a shared clock, collects the due timers
 * first and only then runs their commands, so scripts that add or remove timers never touch a list
 * being walked.
 */
#include <Rocket/Core.h>
#include <jim.h>

#include "core/hash/HashString.h"
#include "ui/RocketLog.h"
#include "ui/RocketStrings.h"
#include "ui/RocketSystem.h"
#include "ui/tcl/TclSandbox.h"

namespace orvo {

namespace {

// How much of a failed script its log line quotes.
const std::size_t QUOTED_SCRIPT_LENGTH = 15;

// Removes only the first pair with this key, by moving the last pair into its slot, so the order
// of the remaining pairs is not kept; an absent key changes nothing.
void removePair(Array<RocketSystem::HandlerPair>& pairs, const ZqString& key) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].first == key) {
            pairs[i] = pairs[pairs.size() - 1];
            pairs.popBack();
            return;
        }
    }
}

// Moves the entries that fire now into fired; repeats stay listed.
template <class Fires>
void collectFired(List<RocketSystem::TimerEntry>& timers, List<RocketSystem::TimerEntry>& fired,
                  bool keep, Fires fires) {
    for (auto it = timers.begin(); it != timers.end();) {
        if (!fires(*it)) {
            ++it;
            continue;
        }
        fired.pushBack(*it);
        // remove returns the iterator after the removed entry, so the loop advances in both
        // branches without skipping an entry.
        it = keep ? ++it : timers.remove(it);
    }
}

// Drops every entry the predicate accepts, keeping the order of the rest.
template <class Matches>
void removeTimers(List<RocketSystem::TimerEntry>& timers, Matches matches) {
    for (auto it = timers.begin(); it != timers.end();) {
        it = matches(*it) ? timers.remove(it) : ++it;
    }
}

}  // namespace

// Returns true only when the script ran to JIM_OK; a missing interpreter, a spent budget or any
// error gives false, and at most one error line is logged per stop.
bool RocketSystem::executeTclString(const ZqString& script, const ZqString& sourceName) {
    if (interpreter == nullptr) {
        return false;
    }
    TclSandbox::Script guard(*sandbox);
    // A script that comes after its frame spent the budget does not start; the stop that spent
    // it has its line.
    if (sandbox->spent()) {
        return false;
    }
    // The name "__empty__" means no source name, so the script is evaluated plainly; any other
    // event type or name is passed as the source name for Jim's error locations.
    const int result = sourceName == "__empty__"
                           ? Jim_Eval(interpreter, script.c_str())
                           : Jim_EvalSource(interpreter, sourceName.c_str(), 0, script.c_str());
    // Asked before the result check so that the guard sees every result, the successful ones
    // included.
    const bool stopped = guard.stopped(result);
    if (result == JIM_OK) {
        return true;
    }
    // A stopped script has one line, from the evaluation that started it all.
    if (stopped && !guard.isOutermost()) {
        return false;
    }
    // The log quotes the first 15 characters; a shorter script is quoted whole.
    const ZqString quoted = script.substr(0, QUOTED_SCRIPT_LENGTH);
    const std::string stoppedText = sandbox->stoppedText();
    // A stop logs the sandbox's reason rather than the interpreter's result, which for a stop may
    // not describe why it ended.
    logRocketTclError({stopped ? stoppedText.c_str() : Jim_String(Jim_GetResult(interpreter)),
                       " (root document =  ", rootDocument.c_str(), ")., command begins with '",
                       quoted.c_str()});
    return false;
}

void RocketSystem::processEvent(Rocket::Core::Element* element, const ZqString& eventType,
                                const ZqString& value) {
    // Unloading the root document itself runs nothing, so its unload handler cannot act on a
    // system that is tearing that document down.
    if (eventType == "unload" && element != nullptr) {
        const Rocket::Core::ElementDocument* document = element->GetOwnerDocument();
        if (document != nullptr && toZqString(document->GetSourceURL()) == rootDocument) {
            return;
        }
    }
    // Set before the script runs, so that "this" and the timers created by the script refer to
    // this element.
    eventElement = element;
    const std::size_t length = value.size();
    // A value ending in ".rml" with no space is a document to load: "menu.rml" has length 8 and
    // find returns 4, which is 8 - 4, so it loads; "go menu.rml" has a space and is run as a
    // script.
    if (length >= 4 && value.find(".rml") == length - 4 && value.find(' ') == ZqString::npos) {
        loadDocument(value, false);
        return;
    }
    executeTclString(value, eventType);
}

// True when the sandbox recorded at least one new stop while the event ran.
bool RocketSystem::processStoppable(Rocket::Core::Element* element, const ZqString& eventType,
                                    const ZqString& value) {
    const unsigned stops = sandbox->stops();
    processEvent(element, eventType, value);
    return sandbox->stops() != stops;
}

// Sends a "call" value first to the page handler registered for the event element's document, if
// any, and then to every global handler in registration order.
void RocketSystem::dispatchCall(const ZqString& value) {
    // Held for the whole call: a handler may load documents that drop the element.
    const ElementReference element = eventElement;
    Rocket::Core::ElementDocument* document = element ? element->GetOwnerDocument() : nullptr;
    if (document != nullptr) {
        const ZqString url = toZqString(document->GetSourceURL());
        for (const HandlerPair& pair : pageEventHandlers) {
            if (pair.first == url) {
                // The shared_ptr copy keeps the handler alive even if its own script removes or
                // replaces it.
                const boost::shared_ptr<EventHandler> handler = pair.second;
                handler->processEvent(element.get(), "call", value);
                break;
            }
        }
    }
    // A copy: handlers may register or remove handlers.
    const Array<HandlerPair> handlers = globalEventHandlers;
    for (const HandlerPair& pair : handlers) {
        pair.second->processEvent(element.get(), "call", value);
    }
}

// Resolves "this" to the event element and any other id through the cache or the event element's
// document; on failure it leaves an error as the Tcl result and returns null.
Rocket::Core::Element* RocketSystem::getEventElement(const ZqString& id) {
    if (id == "this") {
        if (eventElement) {
            return eventElement.get();
        }
    } else {
        // Ids are hashed for the cache, and a hit returns at once without consulting the current
        // document.
        const HashString key(id.c_str());
        const int cached = elementCache.indexOf(key);
        if (cached >= 0) {
            return elementCache[static_cast<std::size_t>(cached)].value.get();
        }
        Rocket::Core::ElementDocument* document =
            eventElement ? eventElement->GetOwnerDocument() : nullptr;
        Rocket::Core::Element* found =
            document != nullptr ? document->GetElementById(toRocketString(id)) : nullptr;
        // Only elements that were found are cached, so a missing id is searched again on each
        // call.
        if (found != nullptr) {
            elementCache.pushBack(key, ElementReference(found));
            return found;
        }
    }
    if (interpreter != nullptr) {
        Jim_SetResultFormatted(interpreter, "No such element with id \"%s\".", id.c_str());
    }
    return nullptr;
}

// Keeps one handler per document path: a second registration replaces the first in place.
void RocketSystem::registerPageEventHandler(const ZqString& documentPath,
                                            const boost::shared_ptr<EventHandler>& handler) {
    for (HandlerPair& pair : pageEventHandlers) {
        if (pair.first == documentPath) {
            pair.second = handler;
            return;
        }
    }
    pageEventHandlers.pushBack(HandlerPair(documentPath, handler));
}

void RocketSystem::registerGlobalEventHandler(const ZqString& name,
                                              const boost::shared_ptr<EventHandler>& handler) {
    // Removing first keeps one handler per name; a re-registered name moves to the end of the call
    // order.
    removeGlobalEventHandler(name);
    globalEventHandlers.pushBack(HandlerPair(name, handler));
}

void RocketSystem::removePageEventHandler(const ZqString& documentPath) {
    removePair(pageEventHandlers, documentPath);
}

void RocketSystem::removeGlobalEventHandler(const ZqString& name) {
    removePair(globalEventHandlers, name);
}

// Drops the delay, repeat and flash timers whose recorded document is this one, so none fires
// after the document goes.
void RocketSystem::removeDocumentTimers(Rocket::Core::ElementDocument* document) {
    const auto ofDocument = [document](const TimerEntry& entry) {
        return entry.document == document;
    };
    removeTimers(delayTimers, ofDocument);
    removeTimers(repeatTimers, ofDocument);
    removeTimers(flashTimers, ofDocument);
}

bool RocketSystem::isOpen(const Rocket::Core::ElementDocument* document) {
    // A document still attached to a parent node counts as open; null never does.
    return document != nullptr && document->GetParentNode() != nullptr;
}

// Timers fire against timerClock, the sum of all deltas, not wall time.
void RocketSystem::updateTimedElements(double delta) {
    timerClock += delta;
    const double now = timerClock;
    List<TimerEntry> fired;
    const std::size_t delays = delayTimers.size();
    collectFired(delayTimers, fired, false,
                 [now](TimerEntry& entry) { return entry.timer.update(now) > 0; });
    // Counts the delays taken out in this update; it drops by one as each is handled below, so
    // while a delay's command runs it holds the delays still waiting to run.
    firingDelays = delays - delayTimers.size();
    // A repeat without a running timer (time 0) runs on every update, a running one at most once
    // per update however many periods passed.
    collectFired(repeatTimers, fired, true, [now](TimerEntry& entry) {
        return entry.timer.getState() != Timer::RUNNING || entry.timer.update(now) > 0;
    });
    // A flash swaps the element's class names with those held in name on each period that passes,
    // so the element alternates between two sets of classes.
    for (TimerEntry& entry : flashTimers) {
        if (entry.timer.update(now) > 0 && entry.element) {
            const ZqString current = toZqString(entry.element->GetClassNames());
            entry.element->SetClassNames(toRocketString(entry.name));
            entry.name = current;
        }
    }
    List<TimerEntry> deferred;
    for (TimerEntry& entry : fired) {
        firingDelays -= entry.name == "delay" ? 1 : 0;
        // An earlier command of this update may have closed the timer's document.
        if (entry.document != nullptr && !isCurrent(entry.document)) {
            continue;
        }
        // Once the update's budget is spent, a delay waits for the next update and a repeat for
        // its next period.
        if (sandbox->spent()) {
            if (entry.name == "delay") {
                // Restarting the timer two periods back leaves it already overdue, so it is
                // collected again on the next update.
                entry.timer.start(now - 2.0 * entry.timer.getPeriod());
                deferred.pushBack(entry);
            }
            continue;
        }
        // A repeat whose command was stopped is dropped, so it cannot stop again every period; a
        // stopped delay is already gone.
        if (processStoppable(entry.element.get(), entry.name, entry.command) &&
            entry.name == "repeat") {
            removeStoppedRepeat(entry.element.get(), entry.command);
        }
    }
    if (deferred.size() != 0) {
        // Deferred delays go ahead of the remaining ones, so they run before any delay added
        // during this update.
        for (const TimerEntry& entry : delayTimers) {
            deferred.pushBack(entry);
        }
        delayTimers = deferred;
    }
}

// Removes only the first repeat with this element and command, and logs its removal.
void RocketSystem::removeStoppedRepeat(Rocket::Core::Element* element, const ZqString& command) {
    for (auto it = repeatTimers.begin(); it != repeatTimers.end(); ++it) {
        if (it->element == element && it->command == command) {
            repeatTimers.remove(it);
            logRemovedScript("repeat timer", command);
            return;
        }
    }
}

// Quotes the first 15 characters of the command, as executeTclString does for failed scripts.
void RocketSystem::logRemovedScript(const ZqString& what, const ZqString& command) const {
    const ZqString quoted = command.substr(0, QUOTED_SCRIPT_LENGTH);
    logRocketTclError({what.c_str(), " removed: its script was stopped (root document =  ",
                       rootDocument.c_str(), ")., command begins with '", quoted.c_str()});
}

}  // namespace orvo
