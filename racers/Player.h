#pragma once
#include "platform/core/Component.h"

/// The player's racer: its pickup state and its reactions to what its crew meets on the track.
class Player : public platform::Component {
    RACER_OBJECT(Player, platform::Component)
};
