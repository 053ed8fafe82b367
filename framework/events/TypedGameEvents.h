#pragma once
#include <cstdint>
#include <string>

#include "framework/events/GameEventBase.h"
#include "framework/events/PayloadTypes.h"

namespace ZentroFramework::Events {

#define ZENTRO_TYPED_EVENT(Name, Payload)              \
    class Name final : public GameEventBase<Payload> { \
        RACER_OBJECT(Name, GameEventBase<>)            \
    };

/// The events that carry one value, one per payload type.
#define ZENTRO_TYPED_EVENT_OF(Prefix, Payload, PayloadName, VariableKind) ZENTRO_TYPED_EVENT(Prefix##GameEvent, Payload)
ZENTRO_EVENT_PAYLOADS(ZENTRO_TYPED_EVENT_OF)
#undef ZENTRO_TYPED_EVENT_OF

#undef ZENTRO_TYPED_EVENT

/// Carries a transform; in this engine a transform is its scene object.
class TransformGameEvent final : public GameEventBase<platform::Ref<platform::SceneObject>> {
    RACER_OBJECT(TransformGameEvent, GameEventBase<>)

public:
    // ToString calls this virtually, so the event reads "GameEventBase<Transform>" instead of
    // "GameEventBase<GameObject>".
    [[nodiscard]] const char* PayloadTypeName() const override { return "Transform"; }
};

}  // namespace ZentroFramework::Events
