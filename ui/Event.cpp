/*
 * Hands an event attribute's script to the UI service each time the event comes. Once the service
 * reports the script stopped, the listener logs it once and ignores every later event.
 */
#include "ui/Event.h"

#include <Rocket/Core/Event.h>

#include "ui/RocketStrings.h"
#include "ui/RocketSystem.h"

void Event::ProcessEvent(Rocket::Core::Event& event) {
    orvo::RocketSystem* system = orvo::RocketSystem::instance_;
    if (system == nullptr || stopped_) {
        return;
    }
    const orvo::ZqString type = orvo::toZqString(event.GetType());
    if (system->processStoppable(event.GetTargetElement(), type, script_)) {
        stopped_ = true;
        system->logRemovedScript(type + " handler", script_);
    }
}

// The listener deletes itself here, so it must not be used after detaching.
void Event::OnDetach(Rocket::Core::Element*) { delete this; }
