#pragma once
#include <string>

#include "framework/raisers/TaggedEventRaiser.h"
#include "platform/physics/Collision.h"

namespace ZentroFramework::EventRaisers {

/// Turns collisions with a body (or collider) whose object carries `tag` into `onHappened`, `startDuration`
/// seconds later, passing the collision record. The tag is read from the record's scene object: the other
/// rigid body's object, or the other collider's own object without a body. Same switch, log-at-contact and
/// timer rules as the trigger raisers; the record's references read as none once their objects are destroyed.
class CollisionEventRaiser : public TaggedEventRaiser<const platform::Collision&> {
    RACER_OBJECT(CollisionEventRaiser, EventRaiser)

public:
    /// The filter-log-delay-invoke sequence for one collision.
    void RaiseIfTagMatches(const platform::Collision& collision);

protected:
    [[nodiscard]] const char* RaiserName() const override {
        return "ZentroFramework.EventRaisers.CollisionEventRaiser";
    }
};

namespace CollisionEventRaisers {

using EventRaisers::CollisionEventRaiser;

/// Raises when another body starts touching this object's collider.
class CollisionEnter : public CollisionEventRaiser {
    RACER_OBJECT(CollisionEnter, CollisionEventRaiser)

public:
    void OnCollisionEnter(const platform::Collision& collision) override { RaiseIfTagMatches(collision); }

protected:
    [[nodiscard]] const char* RaiserName() const override {
        return "ZentroFramework.EventRaisers.CollisionEventRaisers.CollisionEnter";
    }
};

/// Raises at every physics step while the contact lasts.
class CollisionStay : public CollisionEventRaiser {
    RACER_OBJECT(CollisionStay, CollisionEventRaiser)

public:
    void OnCollisionStay(const platform::Collision& collision) override { RaiseIfTagMatches(collision); }

protected:
    [[nodiscard]] const char* RaiserName() const override {
        return "ZentroFramework.EventRaisers.CollisionEventRaisers.CollisionStay";
    }
};

/// Raises when the contact ends.
class CollisionExit : public CollisionEventRaiser {
    RACER_OBJECT(CollisionExit, CollisionEventRaiser)

public:
    void OnCollisionExit(const platform::Collision& collision) override { RaiseIfTagMatches(collision); }

protected:
    [[nodiscard]] const char* RaiserName() const override {
        return "ZentroFramework.EventRaisers.CollisionEventRaisers.CollisionExit";
    }
};

}  // namespace CollisionEventRaisers

}  // namespace ZentroFramework::EventRaisers
