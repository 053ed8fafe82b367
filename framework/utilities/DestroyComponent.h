#pragma once
#include "platform/core/Component.h"

namespace ZentroFramework::Game::Utilities {

/// Destroys the referenced component (only it) at the end of the frame when Destroy is called.
class DestroyComponent : public platform::Component {
    RACER_OBJECT(DestroyComponent, platform::Component)

public:
    /// Requests destruction of `componentToDestroy`; nothing when it is not set or already gone.
    void Destroy();

private:
    platform::Ref<platform::Component> componentToDestroy;
};

}  // namespace ZentroFramework::Game::Utilities
