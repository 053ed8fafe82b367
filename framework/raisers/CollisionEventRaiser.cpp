/*
 * Registers the collision raisers and holds the filter they share. The enter, stay and exit
 * callbacks each pass their record to RaiseIfTagMatches, which tests the switch and the tag, then
 * gives LogAndSchedule a closure that invokes the event with a copy of the record.
 */
#include "framework/raisers/CollisionEventRaiser.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::CollisionEventRaiser, "CollisionEventRaiser") {
    type.Abstract();
    type.Field("isEnable", &CollisionEventRaiser::isEnable);
    type.Field("startDuration", &CollisionEventRaiser::startDuration);
    type.Field("onHappened", &CollisionEventRaiser::onHappened);
    type.Field("tag", &CollisionEventRaiser::tag);
    type.Operation("RaiseIfTagMatches", &CollisionEventRaiser::RaiseIfTagMatches);
    type.Operation("EnableEvent", &CollisionEventRaiser::EnableEvent);
    type.Operation("DisableEvent", &CollisionEventRaiser::DisableEvent);
}
// The three bodies are empty because these classes differ only in which callback they override and
// add no fields.
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::CollisionEventRaisers::CollisionEnter, "CollisionEnter") {}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::CollisionEventRaisers::CollisionStay, "CollisionStay") {}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::CollisionEventRaisers::CollisionExit, "CollisionExit") {}

namespace ZentroFramework::EventRaisers {

void CollisionEventRaiser::RaiseIfTagMatches(const platform::Collision& collision) {
    if (!isEnable) return;
    // The other object may read as none, so it is tested before its tag is compared.
    if (!collision.sceneObject || !collision.sceneObject->CompareTag(tag)) return;
    // The record holds weak references, so the copy is safe to keep until the timer fires.
    LogAndSchedule("[CollisionEventRaiser]: ", [record = collision](const Event& event) { event.Invoke(record); });
}

}  // namespace ZentroFramework::EventRaisers
