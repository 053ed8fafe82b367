#pragma once
#include "platform/core/Component.h"

namespace ZentroFramework::Game::Utilities {

/// Destroys its own scene object at the end of the frame when Destroy is called.
class DestroyGameObject : public platform::Component {
    RACER_OBJECT(DestroyGameObject, platform::Component)

public:
    void Destroy();
};

}  // namespace ZentroFramework::Game::Utilities
