#pragma once
#include <string>

#include "framework/raisers/TaggedEventRaiser.h"
#include "platform/physics/Collider.h"

namespace ZentroFramework::EventRaisers {

/// Turns trigger contacts with objects carrying `tag` into `onHappened`, `startDuration` seconds later.
/// `isEnable` and the tag are checked at the contact only; each passing contact logs one line at once and starts
/// its own timer, which fires even if the raiser is switched off, disabled or destroyed meanwhile. The callbacks get
/// the other collider, or none when it was destroyed during the delay.
class TriggerEventRaiser : public TaggedEventRaiser<platform::Collider*> {
    RACER_OBJECT(TriggerEventRaiser, EventRaiser)

public:
    /// The filter-log-delay-invoke sequence for one contact with `other`.
    void RaiseIfTagMatches(platform::Collider& other);

protected:
    [[nodiscard]] const char* RaiserName() const override { return "ZentroFramework.EventRaisers.TriggerEventRaiser"; }
};

namespace TriggerEventRaisers {

using EventRaisers::TriggerEventRaiser;

/// Raises when another collider enters this object's trigger volume.
class TriggerEnter : public TriggerEventRaiser {
    RACER_OBJECT(TriggerEnter, TriggerEventRaiser)

public:
    void OnTriggerEnter(platform::Collider& other) override { RaiseIfTagMatches(other); }

protected:
    [[nodiscard]] const char* RaiserName() const override {
        return "ZentroFramework.EventRaisers.TriggerEventRaisers.TriggerEnter";
    }
};

/// Raises at every physics step while another collider stays inside this object's trigger volume.
class TriggerStay : public TriggerEventRaiser {
    RACER_OBJECT(TriggerStay, TriggerEventRaiser)

public:
    void OnTriggerStay(platform::Collider& other) override { RaiseIfTagMatches(other); }

protected:
    [[nodiscard]] const char* RaiserName() const override {
        return "ZentroFramework.EventRaisers.TriggerEventRaisers.TriggerStay";
    }
};

/// Raises when another collider leaves this object's trigger volume.
class TriggerExit : public TriggerEventRaiser {
    RACER_OBJECT(TriggerExit, TriggerEventRaiser)

public:
    void OnTriggerExit(platform::Collider& other) override { RaiseIfTagMatches(other); }

protected:
    [[nodiscard]] const char* RaiserName() const override {
        return "ZentroFramework.EventRaisers.TriggerEventRaisers.TriggerExit";
    }
};

}  // namespace TriggerEventRaisers

}  // namespace ZentroFramework::EventRaisers
