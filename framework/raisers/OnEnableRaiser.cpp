/*
 * Passes the component's enable notification straight on to the authored list, so the list runs
 * again at every re-enable.
 */
#include "framework/raisers/OnEnableRaiser.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::OnEnableRaiser, "OnEnableRaiser") {
    type.Field("onHappened", &OnEnableRaiser::onHappened);
}

namespace ZentroFramework::EventRaisers {

void OnEnableRaiser::OnEnable() { onHappened.Invoke(); }

}  // namespace ZentroFramework::EventRaisers
