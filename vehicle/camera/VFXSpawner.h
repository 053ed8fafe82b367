#pragma once
#include "platform/core/Component.h"

/// Registers the first of its instances in `Instance` for the whole run; no other behaviour.
class VFXSpawner : public platform::Component {
    RACER_OBJECT(VFXSpawner, platform::Component)

public:
    /// The spawner registered first and still alive; reads null once it is destroyed and never re-cleared.
    static platform::Ref<VFXSpawner> Instance;

    /// Takes `Instance` when it is empty or its holder was destroyed.
    void Awake() override;
};
