/*
 * Registers the list and Raise by name, so that an authored callback elsewhere can call Raise and
 * set off this list in turn.
 */
#include "framework/raisers/GameEventRaiser.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::GameEventRaiser, "GameEventRaiser") {
    type.Field("onHappened", &GameEventRaiser::onHappened);
    type.Operation("Raise", &GameEventRaiser::Raise);
}

namespace ZentroFramework::EventRaisers {

void GameEventRaiser::Raise() { onHappened.Invoke(); }

}  // namespace ZentroFramework::EventRaisers
