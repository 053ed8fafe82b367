/*
 * Passes the component's disable notification straight on to the authored list, which is
 * registered by name; nothing is remembered between calls.
 */
#include "framework/raisers/OnDisableRaiser.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::OnDisableRaiser, "OnDisableRaiser") {
    type.Field("onHappened", &OnDisableRaiser::onHappened);
}

namespace ZentroFramework::EventRaisers {

void OnDisableRaiser::OnDisable() { onHappened.Invoke(); }

}  // namespace ZentroFramework::EventRaisers
