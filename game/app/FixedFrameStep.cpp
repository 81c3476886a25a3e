/*
 * Switches the fixed frame step from the environment variable named by VARIABLE. initialise reads
 * it, valueIsOn maps it to on or off, and set stores the switch and hands
 * TimePlatformPlaybook::setFixedStep half of FRAME_SECONDS when on, or 0 when off. isOn reports
 * the last value set.
 */
#include "game/app/FixedFrameStep.h"

#include <strings.h>

#include <cstdlib>

#include "core/log/LogLine.h"
#include "platform/playbook/TimePlatformPlaybook.h"

namespace FixedFrameStep {

namespace {

bool on = false;

// The match ignores case, so "YES" and "Off" count too.
bool oneOf(const char* value, const char* const (&words)[4]) {
    for (const char* word : words) {
        if (strcasecmp(value, word) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool valueIsOn(const char* value, bool& unknown) {
    static const char* const ON[] = {"1", "yes", "true", "on"};
    static const char* const OFF[] = {"0", "no", "false", "off"};
    unknown = false;
    // An unset or empty variable means off without a warning; only a word outside both lists, such
    // as "2", sets unknown.
    if (value == nullptr || value[0] == '\0' || oneOf(value, OFF)) {
        return false;
    }
    if (oneOf(value, ON)) {
        return true;
    }
    unknown = true;
    return false;
}

void initialise() {
    const char* value = std::getenv(VARIABLE);
    bool unknown = false;
    const bool switchOn = valueIsOn(value, unknown);
    if (unknown) {
        orvo::logWarningLine("Game Warning: ",
                             "the fixed step stays off: TRELLIN_FIXED_STEP is not one of "
                             "1, yes, true, on, 0, no, false, off, but ",
                             value);
    }
    set(switchOn);
}

void set(bool switchOn) {
    on = switchOn;
    orvo::TimePlatformPlaybook::setFixedStep(on ? FRAME_SECONDS * 0.5 : 0.0);
}

bool isOn() { return on; }

}  // namespace FixedFrameStep
