#include "framework/raisers/TriggerEventRaiser.h"

#include "platform/core/World.h"
#include "platform/log/Logger.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::TriggerEventRaiser, "TriggerEventRaiser") {
    type.Field("isEnable", &TriggerEventRaiser::isEnable);
    type.Field("startDuration", &TriggerEventRaiser::startDuration);
    type.Field("onHappened", &TriggerEventRaiser::onHappened);
    type.Field("tag", &TriggerEventRaiser::tag);
    type.Operation("RaiseIfTagMatches", &TriggerEventRaiser::RaiseIfTagMatches);
    type.Operation("EnableEvent", &TriggerEventRaiser::EnableEvent);
    type.Operation("DisableEvent", &TriggerEventRaiser::DisableEvent);
}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::TriggerEventRaisers::TriggerEnter, "TriggerEnter") {}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::TriggerEventRaisers::TriggerStay, "TriggerStay") {}
RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::TriggerEventRaisers::TriggerExit, "TriggerExit") {}

namespace ZentroFramework::EventRaisers {

void TriggerEventRaiser::RaiseIfTagMatches(platform::Collider& other) {
    if (!isEnable) return;
    if (!other.HasOwner() || !other.Owner().CompareTag(tag)) return;
    platform::Logger::Instance().Info(std::string("[TriggerEventRaiser]: ") + RaiserName(),
                                      HasOwner() ? &Owner() : nullptr);
    if (!HasOwner() || !Owner().GetWorld()) return;
    platform::Ref<TriggerEventRaiser> self(this);
    platform::Ref<platform::Collider> collider(&other);
    // The authored entries as they are now, for a timer that outlives the raiser.
    Event authored = onHappened;
    authored.RemoveAllListeners();
    Owner().GetWorld()->After(startDuration, [self, collider, authored = std::move(authored)] {
        platform::Collider* c = collider.Get();
        if (!c) return;
        if (TriggerEventRaiser* raiser = self.Get()) raiser->onHappened.Invoke(*c);
        else authored.Invoke(*c);
    });
}

platform::Color TriggerEventRaiser::GetColor() const {
    return isEnable ? platform::Color{0, 1, 0, 1} : platform::Color{1, 0, 0, 1};
}

}  // namespace ZentroFramework::EventRaisers
