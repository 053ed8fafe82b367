#pragma once
#include "platform/core/Component.h"

namespace ZentroFramework::EventRaisers {

/// Common base of the raisers that turn a happening into an authored callback list; no fields, no operations.
class EventRaiser : public platform::Component {
    RACER_OBJECT(EventRaiser, platform::Component)
};

}  // namespace ZentroFramework::EventRaisers
