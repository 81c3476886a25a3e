/*
 * Defines the UI commands that Tcl scripts in Rocket documents can call, and registers them on a
 * Jim interpreter. Each command reaches the RocketSystem through the private data given at
 * registration, resolves its element id through getEventElement, and reports failure by setting
 * the Tcl result and returning JIM_ERR. The delay, repeat and flash commands build TimerEntry
 * values against the system's timer clock and add them through addTimer. addTimer caps the pending
 * count and may stop the sandbox, so a timer storm ends the running script. The rest of the
 * commands change documents, element attributes, properties, classes or focus directly.
 */
#include "ui/RocketTclCommands.h"

#include <Rocket/Core.h>
#include <jim.h>

#include <string>

#include "core/log/ErrorLine.h"
#include "core/text/StringFunctions.h"
#include "core/time/Timer.h"
#include "ui/RocketStrings.h"
#include "ui/RocketSystem.h"
#include "ui/tcl/TclSandbox.h"

namespace orvo {

namespace {

typedef Rocket::Core::Element Element;

// The RocketSystem passed as private data to each command in registerRocketTclCommands.
RocketSystem& ui(Jim_Interp* interp) {
    return *static_cast<RocketSystem*>(Jim_CmdPrivData(interp));
}

// Uses Jim's stored length, so a word with embedded zero bytes is copied whole.
ZqString word(Jim_Obj* const* argv, int index) {
    int length = 0;
    const char* text = Jim_GetString(argv[index], &length);
    return ZqString(text, static_cast<std::size_t>(length));
}

int usage(Jim_Interp* interp, Jim_Obj* const* argv, const char* text) {
    // Jim's standard "wrong # args" message, quoting the command name followed by the usage text.
    Jim_WrongNumArgs(interp, 1, argv, text);
    return JIM_ERR;
}

int fail(Jim_Interp* interp, const char* format, const ZqString& text) {
    Jim_SetResultFormatted(interp, format, text.c_str());
    return JIM_ERR;
}

void setResult(Jim_Interp* interp, const Rocket::Core::String& text) {
    Jim_SetResultString(interp, text.c_str(), static_cast<int>(text.size()));
}

// The element the first argument names, for a command of that many words; null with the usage
// or the lookup's error as the result.
Element* elementOf(Jim_Interp* interp, int argc, Jim_Obj* const* argv, int words,
                   const char* usageText) {
    if (argc != words) {
        usage(interp, argv, usageText);
        return nullptr;
    }
    return ui(interp).getEventElement(word(argv, 1));
}

// Both values are formatted with no decimals and separated by one space, as in "120 48".
ZqString pixelPair(float a, float b) { return floatToString(a, 0) + " " + floatToString(b, 0); }

// The document is taken from the element when the timer is made, so removeDocumentTimers can find
// it later; an unstarted timer is left unstarted for the repeat case.
RocketSystem::TimerEntry timerEntry(double period, double now, Element* element,
                                    const ZqString& name, const ZqString& command, bool start) {
    RocketSystem::TimerEntry entry;
    entry.name = name;
    entry.command = command;
    entry.timer = Timer(period);
    if (start) {
        entry.timer.start(now);
    }
    entry.element = element;
    entry.document = element != nullptr ? element->GetOwnerDocument() : nullptr;
    return entry;
}

// A script may go on after its page was replaced, or run as the page closes: a timer of an element
// whose document is already closed would outlive the document and is not started.
// A page that has as many timers pending as it may is stopped (a timer that starts two for each
// that fires would otherwise fill every frame with scripts and their errors).
int addTimer(Jim_Interp* interp, List<RocketSystem::TimerEntry>& timers,
             const RocketSystem::TimerEntry& entry, const char* command) {
    if (ui(interp).pendingTimers() >= RocketSystem::MAX_PENDING_TIMERS) {
        const std::string text = std::string(command) +
                                 " refused: " + std::to_string(RocketSystem::MAX_PENDING_TIMERS) +
                                 " timers are pending, as many as a page may have";
        Jim_SetResultString(interp, text.c_str(), static_cast<int>(text.size()));
        // The refusal text becomes both the Tcl result and the sandbox's stop reason, and the
        // stop's return code is returned.
        return ui(interp).getSandbox().stopFor(text);
    }
    // A timer without an element is always added; one whose document is closed is skipped, yet the
    // command still reports JIM_OK.
    if (!entry.element || RocketSystem::isOpen(entry.document)) {
        timers.pushBack(entry);
    }
    return JIM_OK;
}

// Shorter times would have a timer count more periods than the frames can show.
const float SHORTEST_TIME = 0.001f;

int timeTooShort(Jim_Interp* interp, const char* command, const char* what) {
    // For instance, flash 0.0005 gives "Syntax error at command flash. Cannot have a flash time
    // below a millisecond."
    const ZqString text = ZqString("Syntax error at command ") + command + ". Cannot have a " +
                          what + " below a millisecond.";
    Jim_SetResultString(interp, text.c_str(), static_cast<int>(text.size()));
    return JIM_ERR;
}

int loadDocumentCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    if (argc != 2) {
        return usage(interp, argv, "<filename>");
    }
    // A false return from loadDocument is reported as a missing file.
    if (!ui(interp).loadDocument(word(argv, 1), false)) {
        return fail(interp, "Error in load_document command, file \"%s\" not found.",
                    word(argv, 1));
    }
    return JIM_OK;
}

int addDocumentCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    if (argc != 2 && argc != 3) {
        return usage(interp, argv, "<filename> [hide]");
    }
    // The optional third word may only be "hide"; any other word is reported as a document that
    // was not found.
    if (argc == 3 && word(argv, 2) != "hide") {
        return fail(interp, "In add_document command, document \"%s\" not found.", word(argv, 2));
    }
    // The flag is true only when "hide" is absent.
    if (!ui(interp).addDocument(word(argv, 1), argc == 2)) {
        return fail(interp, "Error in add_document command, document \"%s\" not found.",
                    word(argv, 1));
    }
    return JIM_OK;
}

// show_document and hide_document: one document found by name.
int documentCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv,
                    bool (RocketSystem::*change)(const ZqString&), const char* notFound) {
    if (argc != 2) {
        return usage(interp, argv, "<filename>");
    }
    // Calls the given member, showDocument or hideDocument, on the system; a false return gives
    // the not-found message.
    if (!(ui(interp).*change)(word(argv, 1))) {
        return fail(interp, notFound, word(argv, 1));
    }
    return JIM_OK;
}

int showDocumentCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    return documentCommand(interp, argc, argv, &RocketSystem::showDocument,
                           "In show_document command, document \"%s\" not found.");
}

int hideDocumentCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    return documentCommand(interp, argc, argv, &RocketSystem::hideDocument,
                           "In hide_document command, document \"%s\" not found.");
}

int refreshCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    if (argc != 1) {
        return usage(interp, argv, "");
    }
    // Takes no arguments and reloads the current documents.
    ui(interp).reloadCurrentDocuments();
    return JIM_OK;
}

// Accepts any arguments and does nothing, returning success.
int toggleDebuggerCommand(Jim_Interp*, int, Jim_Obj* const*) { return JIM_OK; }

// show and hide: display, then visibility.
int displayCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv, const char* display,
                   const char* visibility) {
    Element* element = elementOf(interp, argc, argv, 2, "<element_id | this>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    // Both properties are set, so an element shown again is laid out and visible even if a
    // stylesheet hid it by visibility alone.
    element->SetProperty("display", display);
    element->SetProperty("visibility", visibility);
    return JIM_OK;
}

int showCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    return displayCommand(interp, argc, argv, "block", "visible");
}

int hideCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    return displayCommand(interp, argc, argv, "none", "hidden");
}

int toggleClassCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    Element* element = elementOf(interp, argc, argv, 2, "<element_id | this>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    // A missing attribute reads as an empty string, so the first toggle of an element without
    // "altclass" clears its classes and saves them there.
    const Rocket::Core::String classes =
        element->GetAttribute<Rocket::Core::String>("class", Rocket::Core::String());
    const Rocket::Core::String alternative =
        element->GetAttribute<Rocket::Core::String>("altclass", Rocket::Core::String());
    element->SetAttribute("class", alternative);
    element->SetAttribute("altclass", classes);
    return JIM_OK;
}

int flashCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    const char* usageText = "<element_id | this> <time | stop> <class (only if time is used)>";
    // Four words start a flash (id, time, class), three stop one (id, "stop"); any other count
    // fails the three-word check with the usage text.
    Element* element = elementOf(interp, argc, argv, argc == 4 ? 4 : 3, usageText);
    if (element == nullptr) {
        return JIM_ERR;
    }
    RocketSystem& system = ui(interp);
    List<RocketSystem::TimerEntry>& flashes = system.getFlashTimers();
    if (argc == 4) {
        // stringToFloat gives the time in seconds; since 0.0005 is below SHORTEST_TIME it fails,
        // while 0.5 flashes every half second.
        const float time = stringToFloat(word(argv, 2));
        // A negative time counts as zero: nothing flashes.
        if (!(time > 0.0f)) {
            return JIM_OK;
        }
        if (time < SHORTEST_TIME) {
            return timeTooShort(interp, "flash", "flash time");
        }
        // The current classes go into both name and command: name is swapped on each flash period,
        // while command keeps the originals for "stop".
        const ZqString classes = toZqString(element->GetClassNames());
        const int code = addTimer(
            interp, flashes,
            timerEntry(time, system.getTimerClock(), element, classes, classes, true), "flash");
        if (code != JIM_OK) {
            return code;
        }
        // The flash classes are applied only after the timer is accepted, so a refused flash
        // leaves the element unchanged.
        element->SetClassNames(toRocketString(word(argv, 3)));
        return JIM_OK;
    }
    if (word(argv, 2) != "stop") {
        return fail(interp,
                    "Invalid argument (\"%s\")in flash command. Either the third parameter "
                    "should be 'stop' or the fourth parameter is missing.",
                    word(argv, 2));
    }
    // Stopping restores the saved classes and removes only the first flash of this element; an
    // element with no flash is left as it is.
    for (auto it = flashes.begin(); it != flashes.end(); ++it) {
        if (it->element == element) {
            element->SetClassNames(toRocketString(it->command));
            flashes.remove(it);
            break;
        }
    }
    return JIM_OK;
}

int getAttributeCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    Element* element = elementOf(interp, argc, argv, 3, "<element_id | this> <attribute_name>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    // A missing attribute or property gives an empty result rather than an error.
    const Rocket::Core::Variant* value = element->GetAttribute(toRocketString(word(argv, 2)));
    setResult(interp, value != nullptr ? value->Get<Rocket::Core::String>() : "");
    return JIM_OK;
}

int getPropertyCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    Element* element = elementOf(interp, argc, argv, 3, "<element_id | this> <property_name>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    const Rocket::Core::Property* value = element->GetProperty(toRocketString(word(argv, 2)));
    setResult(interp, value != nullptr ? value->Get<Rocket::Core::String>() : "");
    return JIM_OK;
}

int setAttributeCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    Element* element =
        elementOf(interp, argc, argv, 4, "<element_id | this> <attribute_name> <value>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    element->SetAttribute(toRocketString(word(argv, 2)), toRocketString(word(argv, 3)));
    return JIM_OK;
}

int setPropertyCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    Element* element =
        elementOf(interp, argc, argv, 4, "<element_id | this> <attribute_name> <value>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    element->SetProperty(toRocketString(word(argv, 2)), toRocketString(word(argv, 3)));
    return JIM_OK;
}

int getPixelPositionCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    Element* element = elementOf(interp, argc, argv, 2, "<element_id>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    // The position is the border box's offset relative to the element's offset parent, in whole
    // pixels.
    const Rocket::Core::Vector2f offset = element->GetRelativeOffset(Rocket::Core::Box::BORDER);
    setResult(interp, toRocketString(pixelPair(offset.x, offset.y)));
    return JIM_OK;
}

int getPixelDimensionsCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    Element* element = elementOf(interp, argc, argv, 2, "<element_id>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    // The size is the border box, in whole pixels.
    const Rocket::Core::Vector2f size = element->GetBox().GetSize(Rocket::Core::Box::BORDER);
    setResult(interp, toRocketString(pixelPair(size.x, size.y)));
    return JIM_OK;
}

int setInnerRmlCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    Element* element = elementOf(interp, argc, argv, 3, "<element_id | this> \"text\"");
    if (element == nullptr) {
        return JIM_ERR;
    }
    // The third word replaces the element's content and is parsed as RML.
    element->SetInnerRML(toRocketString(word(argv, 2)));
    return JIM_OK;
}

int triggerEventCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    Element* element = elementOf(interp, argc, argv, 3, "<element_id | this> <event_type>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    // The event is dispatched with no parameters and the last argument false.
    element->DispatchEvent(toRocketString(word(argv, 2)), Rocket::Core::Dictionary(), false);
    return JIM_OK;
}

int focusOnCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    // "none" is handled before the element lookup, so an element with the id "none" cannot receive
    // focus through this command.
    if (argc == 2 && word(argv, 1) == "none") {
        ui(interp).focusOnNone();
        return JIM_OK;
    }
    Element* element = elementOf(interp, argc, argv, 2, "<element_id | this | none>");
    if (element == nullptr) {
        return JIM_ERR;
    }
    element->Focus();
    return JIM_OK;
}

int delayCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    if (argc != 3) {
        return usage(interp, argv, "<time> <\"command string\">");
    }
    // A word that is not a number presumably parses to 0 and is then rejected with the zero-delay
    // error.
    const float time = stringToFloat(word(argv, 1));
    // A negative time counts as zero.
    if (!(time > 0.0f)) {
        Jim_SetResultString(interp,
                            "Syntax error at command delay. Cannot have a zero delay value.", -1);
        return JIM_ERR;
    }
    if (time < SHORTEST_TIME) {
        return timeTooShort(interp, "delay", "delay value");
    }
    RocketSystem& system = ui(interp);
    // A delay belongs to the current event element and its document, so closing that document
    // discards it.
    return addTimer(interp, system.getDelayTimers(),
                    timerEntry(time, system.getTimerClock(), system.getEventElement(), "delay",
                               word(argv, 2), true),
                    "delay");
}

int repeatCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    RocketSystem& system = ui(interp);
    List<RocketSystem::TimerEntry>& repeats = system.getRepeatTimers();
    if (argc == 3) {
        const float time = stringToFloat(word(argv, 1));
        // Time 0 or less runs on every update.
        if (time > 0.0f && time < SHORTEST_TIME) {
            return timeTooShort(interp, "repeat", "repeat time");
        }
        Element* element = system.getEventElement();
        const ZqString command = word(argv, 2);
        // An unstarted timer (time 0 or less) is what updateTimedElements treats as firing on
        // every update.
        if (addTimer(
                interp, repeats,
                timerEntry(time, system.getTimerClock(), element, "repeat", command, time > 0.0f),
                "repeat") != JIM_OK) {
            return JIM_ERR;
        }
        // The command also runs once at once, with an empty event type; if that run is stopped,
        // the just-added repeat is removed again.
        if (system.processStoppable(element, ZqString(), command)) {
            system.removeStoppedRepeat(element, command);
        }
        return JIM_OK;
    }
    if (argc != 2) {
        return usage(interp, argv, "<time> <\"command string\">");
    }
    const ZqString which = word(argv, 1);
    if (which == "stop_all") {
        // Removes every repeat of every page, not just the current one.
        repeats.clear();
        return JIM_OK;
    }
    if (which == "stop_this") {
        Element* element = system.getEventElement();
        // Removes every repeat tied to the current event element.
        for (auto it = repeats.begin(); it != repeats.end();) {
            it = it->element == element ? repeats.remove(it) : ++it;
        }
        return JIM_OK;
    }
    Jim_SetResultString(interp,
                        "Syntax error at command repeat. Second parameter must be 'stop_all' or "
                        "'stop_this' if there is no third parameter..",
                        -1);
    return JIM_ERR;
}

int callCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    if (argc < 2) {
        return usage(interp, argv, "<custom_event_name> [parameters]");
    }
    ZqString value = word(argv, 1);
    // The arguments after the name are joined with single spaces: call open a b passes "open a b".
    for (int i = 2; i < argc; ++i) {
        value += " " + word(argv, i);
    }
    ui(interp).dispatchCall(value);
    return JIM_OK;
}

// Writes to the logger instead of the standard output.
int putsCommand(Jim_Interp* interp, int argc, Jim_Obj* const* argv) {
    // With three words the flag is checked first, so a wrong flag gives its own error before the
    // count is checked.
    if (argc == 3 && word(argv, 1) != "-nonewline") {
        Jim_SetResultString(interp, "The second argument must be -nonewline", -1);
        return JIM_ERR;
    }
    if (argc != 2 && argc != 3) {
        return usage(interp, argv, "?-nonewline? string");
    }
    if (argc == 2) {
        // Without -nonewline the text is logged as a plain line with no prefix; with it, it is
        // appended through logText.
        logLine(LineKind::PLAIN, nullptr, {Jim_String(argv[1])});
    } else {
        logText(Jim_String(argv[2]));
    }
    return JIM_OK;
}

struct Command {
    const char* name;
    Jim_CmdProc* procedure;
};

// Commands are created in this order.
const Command COMMANDS[] = {
    {"load_document", loadDocumentCommand},
    {"add_document", addDocumentCommand},
    {"show_document", showDocumentCommand},
    {"hide_document", hideDocumentCommand},
    {"refresh", refreshCommand},
    {"toggle_debugger", toggleDebuggerCommand},
    {"show", showCommand},
    {"hide", hideCommand},
    {"toggle_class", toggleClassCommand},
    {"flash", flashCommand},
    {"get_attribute", getAttributeCommand},
    {"get_property", getPropertyCommand},
    {"set_attribute", setAttributeCommand},
    {"set_property", setPropertyCommand},
    {"get_pixel_position", getPixelPositionCommand},
    {"get_pixel_dimensions", getPixelDimensionsCommand},
    {"set_inner_rml", setInnerRmlCommand},
    {"trigger_event", triggerEventCommand},
    {"focus_on", focusOnCommand},
    {"delay", delayCommand},
    {"repeat", repeatCommand},
    {"call", callCommand},
    // After the extensions, so that it replaces the core puts.
    {"puts", putsCommand},
};

}  // namespace

// Each command gets the system pointer as its private data and no delete procedure.
void registerRocketTclCommands(Jim_Interp* interpreter, RocketSystem* system) {
    for (const Command& command : COMMANDS) {
        Jim_CreateCommand(interpreter, command.name, command.procedure, system, nullptr);
    }
}

}  // namespace orvo
