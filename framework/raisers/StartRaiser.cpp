/*
 * Passes the component's start notification on to the authored list at once, with no delay or
 * state.
 */
#include "framework/raisers/StartRaiser.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::StartRaiser, "StartRaiser") {
    type.Field("onHappened", &StartRaiser::onHappened);
}

namespace ZentroFramework::EventRaisers {

void StartRaiser::Start() { onHappened.Invoke(); }

}  // namespace ZentroFramework::EventRaisers
