#include "framework/raisers/CollisionEventRaiser.h"

#include "platform/core/World.h"
#include "platform/log/Logger.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::CollisionEventRaiser, "CollisionEventRaiser") {
    type.Field("isEnable", &CollisionEventRaiser::isEnable);
    type.Field("startDuration", &CollisionEventRaiser::startDuration);
    type.Field("onHappened", &CollisionEventRaiser::onHappened);
    type.Field("tag", &CollisionEventRaiser::tag);
    type.Operation("RaiseIfTagMatches", &CollisionEventRaiser::RaiseIfTagMatches);
    type.Operation("EnableEvent", &CollisionEventRaiser::EnableEvent);
    type.Operation("DisableEvent", &CollisionEventRaiser::DisableEvent);
}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::CollisionEventRaisers::CollisionEnter, "CollisionEnter") {}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::CollisionEventRaisers::CollisionStay, "CollisionStay") {}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::CollisionEventRaisers::CollisionExit, "CollisionExit") {}

namespace ZentroFramework::EventRaisers {

void CollisionEventRaiser::RaiseIfTagMatches(const platform::Collision& collision) {
    if (!isEnable) return;
    if (!collision.sceneObject || !collision.sceneObject->CompareTag(tag)) return;
    platform::Logger::Instance().Info(std::string("[CollisionEventRaiser]: ") + RaiserName(),
                                      HasOwner() ? &Owner() : nullptr);
    if (!HasOwner() || !Owner().GetWorld()) return;
    platform::Ref<CollisionEventRaiser> self(this);
    // The authored entries as they are now, for a timer that outlives the raiser.
    Event authored = onHappened;
    authored.RemoveAllListeners();
    // The record holds weak references, so the copy is safe to keep until the timer fires.
    Owner().GetWorld()->After(startDuration, [self, record = collision, authored = std::move(authored)] {
        if (CollisionEventRaiser* raiser = self.Get()) raiser->onHappened.Invoke(record);
        else authored.Invoke(record);
    });
}

platform::Color CollisionEventRaiser::GetColor() const {
    return isEnable ? platform::Color{0, 1, 0, 1} : platform::Color{1, 0, 0, 1};
}

}  // namespace ZentroFramework::EventRaisers
