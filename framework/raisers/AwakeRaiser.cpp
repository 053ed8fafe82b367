/*
 * Forwards the component's wake-up to the callbacks that content lists under "onHappened".
 */
#include "framework/raisers/AwakeRaiser.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::AwakeRaiser, "AwakeRaiser") {
    type.Field("onHappened", &AwakeRaiser::onHappened);
}

namespace ZentroFramework::EventRaisers {

void AwakeRaiser::Awake() { onHappened.Invoke(); }

}  // namespace ZentroFramework::EventRaisers
