#pragma once
#include "platform/core/Component.h"

namespace platform {

class Rigidbody;

/// A collision volume on a scene object; a trigger only reports overlaps, a solid one also collides.
class Collider : public Component {
    RACER_OBJECT(Collider, Component)

public:
    [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }

protected:
    bool isTrigger_ = false;
};

}  // namespace platform
