#pragma once
#include "platform/core/Component.h"

namespace ZentroFramework::Game::Utilities {

/// Destroys its own scene object `delay` seconds after the component starts.
class DestroyAfter : public platform::Component {
    RACER_OBJECT(DestroyAfter, platform::Component)

public:
    void Start() override;

private:
    float delay = 0;
};

}  // namespace ZentroFramework::Game::Utilities
