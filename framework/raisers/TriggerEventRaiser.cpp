/*
 * Filters trigger contacts by switch and tag, then hands those that pass to the base template's
 * log-and-delay sequence. The enter, stay and exit types share this one path and differ in the
 * physics notification that leads into it and in the name they log.
 */
#include "framework/raisers/TriggerEventRaiser.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::TriggerEventRaiser, "TriggerEventRaiser") {
    type.Abstract();
    type.Field("isEnable", &TriggerEventRaiser::isEnable);
    type.Field("startDuration", &TriggerEventRaiser::startDuration);
    type.Field("onHappened", &TriggerEventRaiser::onHappened);
    type.Field("tag", &TriggerEventRaiser::tag);
    type.Operation("RaiseIfTagMatches", &TriggerEventRaiser::RaiseIfTagMatches);
    type.Operation("EnableEvent", &TriggerEventRaiser::EnableEvent);
    type.Operation("DisableEvent", &TriggerEventRaiser::DisableEvent);
}
// The bodies are empty because these three types add no fields or operations to those registered
// for their base above.
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::TriggerEventRaisers::TriggerEnter, "TriggerEnter") {}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::TriggerEventRaisers::TriggerStay, "TriggerStay") {}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::TriggerEventRaisers::TriggerExit, "TriggerExit") {}

namespace ZentroFramework::EventRaisers {

void TriggerEventRaiser::RaiseIfTagMatches(platform::Collider& other) {
    if (!isEnable) return;
    // A collider without an owner has no tag to compare, so it is dropped before Owner is used.
    if (!other.HasOwner() || !other.Owner().CompareTag(tag)) return;
    // Held weakly: a collider destroyed during the delay is passed as none, and the callbacks still run.
    LogAndSchedule("[TriggerEventRaiser]: ", [collider = platform::Ref<platform::Collider>(&other)](
                                                 const Event& event) { event.Invoke(collider.Get()); });
}

}  // namespace ZentroFramework::EventRaisers
