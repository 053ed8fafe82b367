#pragma once
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/reactive/Subject.h"
#include "racers/AIReaction.h"
#include "racers/PickupRacer.h"
#include "racers/Property.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
class AIMovement;

/// The opponent's racer: the shared pickup rules and loss priority, driving its own movement. An obstacle never
/// makes it lose (empty-handed it runs on), its hits raise no event, it turns kinematic at once when the race ends
/// and never dances. It shows a name and flag drawn from `properties` at every enabling, and gets a fresh car body
/// (and a tire) spawned just ahead when the distance band pulls it forward.
class AIPlayer : public PickupRacer {
    RACER_OBJECT(AIPlayer, PickupRacer)

public:
    /// How far ahead of the AI a fake car body (and tire) appears.
    static constexpr float kFakeBodyAhead = 2;

    /// Makes the body kinematic on every race end (for the object's lifetime) and draws the identity anew.
    void OnEnable() override;
    /// Shows the dust effect exactly while a held car body is grounded and has tires.
    void Update() override;
    /// Loses the best thing held (nothing happens empty-handed) and knocks the obstacle away; raises no event.
    void OnTriggerObstacle(platform::Collider& other) override;

    /// One entry of `properties` drawn uniformly from the world's generator; null when the list is empty.
    [[nodiscard]] const Property* GetProperty();
    /// Without a held car body: copies `carBodyPrefab` 2 units ahead and, without tires, `collectableTirePrefab` at
    /// the same point. Holding a car body it does nothing.
    void SpawnFakeBody();

    [[nodiscard]] AIMovement* Movement() const;
    /// The identity drawn at the last enabling; empty name and flag when the list is empty.
    [[nodiscard]] const Property& CurrentProperty() const { return current_; }
    [[nodiscard]] const std::vector<Property>& Properties() const { return properties; }
    /// Every pickup, loss, harmless hit and fake body as it happens; run-time only, never authored.
    [[nodiscard]] platform::rx::Observable<AIReactionEvent> Reactions() const { return reactions_.AsObservable(); }

protected:
    [[nodiscard]] RacerMovement* CrewMovement() const override;
    void OnCrewChange(CrewChange change, const platform::SceneObject& cause) override;

private:
    void ShowProperty(const Property& property);
    void Report(AIReaction reaction, const platform::SceneObject* cause) const {
        reactions_.OnNext({reaction, platform::Ref<platform::SceneObject>(cause)});
    }

    platform::Ref<AIMovement> aiMovement;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameEnded;
    platform::Ref<platform::SceneObject> carBodyPrefab;
    platform::Ref<platform::SceneObject> collectableTirePrefab;
    std::vector<Property> properties;
    platform::Ref<platform::Text> nameText;
    platform::Ref<platform::Image> flag;

    Property current_;
    platform::rx::Subject<AIReactionEvent> reactions_;
};
