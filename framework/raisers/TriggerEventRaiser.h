#pragma once
#include <string>

#include "framework/raisers/EventRaiser.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/CallbackList.h"

namespace ZentroFramework::EventRaisers {

/// Turns trigger contacts with objects carrying `tag` into `onHappened`, `startDuration` seconds later.
/// `isEnable` and the tag are checked at the contact only; each passing contact logs one line at once and starts
/// its own timer, which fires even if the raiser is switched off, disabled or destroyed meanwhile (once it is
/// freed only the authored entries run, as its run-time listeners may be gone). A timer whose collider was freed
/// meanwhile has nothing to pass and invokes nothing.
class TriggerEventRaiser : public EventRaiser {
    RACER_OBJECT(TriggerEventRaiser, EventRaiser)

public:
    using Event = platform::CallbackList<platform::Collider&>;

    /// The filter-log-delay-invoke sequence for one contact with `other`.
    void RaiseIfTagMatches(platform::Collider& other);
    void EnableEvent() { isEnable = true; }
    void DisableEvent() { isEnable = false; }
    /// Adds a run-time listener to `onHappened`; keep the id to remove it.
    Event::ListenerId AddListener(Event::Callback callback) { return onHappened.AddListener(std::move(callback)); }
    void RemoveListener(Event::ListenerId id) { onHappened.RemoveListener(id); }
    /// Green when switched on, red otherwise (the authoring tool's volume colour).
    [[nodiscard]] platform::Color GetColor() const;

    [[nodiscard]] bool IsEnable() const { return isEnable; }
    [[nodiscard]] float StartDuration() const { return startDuration; }
    void SetStartDuration(float seconds) { startDuration = seconds; }
    [[nodiscard]] const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    [[nodiscard]] Event& OnHappened() { return onHappened; }

protected:
    /// Full name of the concrete class, dotted, for the log line.
    [[nodiscard]] virtual const char* RaiserName() const { return "ZentroFramework.EventRaisers.TriggerEventRaiser"; }

private:
    bool isEnable = true;
    float startDuration = 0;
    Event onHappened;
    std::string tag = "Untagged";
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
