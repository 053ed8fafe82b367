/*
 * Flips and displays an on/off setting without keeping a copy of it: IsOn asks the controller each
 * time, Toggle calls the opposite operation, and Refresh redraws from what the controller then
 * reports.
 */
#include "economy/FeedbackSwitch.h"

#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(FeedbackSwitch, "FeedbackSwitch") {
    type.Field("sound", &FeedbackSwitch::sound);
    type.Field("haptics", &FeedbackSwitch::haptics);
    type.Field("label", &FeedbackSwitch::label);
    type.Field("knob", &FeedbackSwitch::knob);
    type.Field("caption", &FeedbackSwitch::caption);
    type.Field("onColor", &FeedbackSwitch::onColor);
    type.Field("offColor", &FeedbackSwitch::offColor);
    type.Operation("Toggle", &FeedbackSwitch::Toggle);
    type.Operation("Refresh", &FeedbackSwitch::Refresh);
}

bool FeedbackSwitch::IsOn() const {
    // Toggle tests sound first as well; the two orders must agree, or the state read would belong
    // to one controller and the flip to the other.
    if (const PlaySound* s = sound.Get()) return s->IsActive();
    if (const HapticController* h = haptics.Get()) return h->IsActive();
    return false;
}

void FeedbackSwitch::Toggle() {
    const bool on = IsOn();
    if (PlaySound* s = sound.Get()) {
        if (on) s->DisableSound();
        else s->EnableSound();
    } else if (HapticController* h = haptics.Get()) {
        if (on) h->DisableHaptic();
        else h->EnableHaptic();
    }
    // Reads the state again instead of assuming the flip took: without a settings store IsActive
    // stays true, and the switch goes on showing on.
    Refresh();
}

void FeedbackSwitch::Refresh() {
    const bool on = IsOn();
    if (auto* text = label.Get()) text->SetText(caption + (on ? ": on" : ": off"));
    if (auto* image = knob.Get()) image->SetColor(on ? onColor : offColor);
}
