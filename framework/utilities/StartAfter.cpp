#include "framework/utilities/StartAfter.h"
#include "platform/reflect/TypeBuilder.h"

#include <memory>

#include "platform/core/World.h"

RACER_DEFINE_TYPE(Game::Utilities::StartAfter, "StartAfter") {
    type.Field("delay", &StartAfter::delay);
    type.Field("callbackList", &StartAfter::callbackList);
}

namespace Game::Utilities {

void StartAfter::Start() {
    // The timer outlives the component: it uses the live list while the component exists, else a copy taken now.
    auto copy = std::make_shared<platform::CallbackList<>>(callbackList);
    platform::Ref<StartAfter> self(this);
    GetWorld().After(delay, [self, copy] {
        if (StartAfter* live = self.Get()) live->callbackList.Invoke();
        else copy->Invoke();
    });
}

}  // namespace Game::Utilities
