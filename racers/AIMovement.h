#pragma once
#include <cstdint>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reactive/Subject.h"
#include "racers/AIReaction.h"

namespace platform {
class Collider;
}

namespace GameAssets::Scripts {
class GameConfigs;
}
namespace platform {
class Collider;
class Rigidbody;
class SplineFollower;
}  // namespace platform
class AIPlayer;
class Player;

/// Moves the AI racer during a race: the player's movement with the drag replaced by the nearest "Interactable"
/// object in a box around the AI (its world x is added as it is, not its distance), then a distance band to the
/// player that teleports the AI back to the band's edge and rewrites its own four speed bounds.
class AIMovement : public platform::Component {
    RACER_OBJECT(AIMovement, platform::Component)

public:
    /// The layer the AI searches.
    static constexpr const char* kInteractableLayer = "Interactable";
    /// Slowed bounds are the configured walking minimum minus this (with the defaults: -5, walking backward).
    static constexpr float kSlowDownBelowWalkMin = 10;

    /// Finds the player, copies the four speed bounds, makes the body dynamic on every race start and kinematic
    /// on the race end, and starts the frame tick from the first race start until the race end.
    void OnEnable() override;

    /// Switches to driving: centre of mass from `carCenterOfMass`, follower off, car collider on.
    void OnCarCompleted();
    /// Switches back to on foot where the car was: car collider off, follower offset x = body x, follower on.
    void OnDropTires();

    /// The nearest object on the "Interactable" layer inside the search box, measured from the AI object to each
    /// collider's own object; ties go to the earlier one in query order. Null when the box is empty.
    [[nodiscard]] platform::SceneObject* GetNearestInteractable() const;
    /// The per-frame step: search, steer, lean, speed, band; the frame number is not used.
    void OnUpdate(int64_t frame);
    /// On foot: eases the follower offset toward (offset.x + target.x clamped to the lateral limit, 0).
    void Horizontal(platform::Vec2 target);
    /// Driving: eases the body's world x toward x + target.x clamped to the lateral limit.
    void HorizontalCarMovement(platform::Vec2 target);
    /// Eases the root's lean toward target.x clamped to `tiltClampedAngle`, or holds it when the target's x and the
    /// AI's x round to the same whole number.
    void Tilt(platform::Vec3 target);
    /// Car speed when the held car body has its tires, walking speed otherwise.
    void SetSpeed();
    /// Clamps the forward velocity to the AI's own walking bounds.
    void SetWalkSpeed();
    /// Refreshes the car bounds from the configuration, eases the forward velocity into them, levels the car.
    void SetCarSpeed();
    /// Eases the body toward a pure pitch clamped to the car's bounds and stops its spin.
    void ClampRigidbodyRotation();
    /// The distance band: too far ahead slows, too far behind boosts and spawns a fake body; then the forward
    /// velocity eases into the current car bounds, on foot too.
    void SetChallenge();

    /// v rounded to the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
    [[nodiscard]] static float RoundHalfToEven(float v);

    /// The crew's visual root.
    [[nodiscard]] platform::SceneObject* Root() const { return root; }
    [[nodiscard]] platform::SplineFollower* TrackFollower() const;
    [[nodiscard]] platform::Rigidbody* Body() const;
    [[nodiscard]] Player* FoundPlayer() const;
    [[nodiscard]] bool IsCarCompleted() const { return isCarCompleted; }
    [[nodiscard]] float CarMinSpeed() const { return carMinSpeed; }
    [[nodiscard]] float CarMaxSpeed() const { return carMaxSpeed; }
    [[nodiscard]] float WalkMinSpeed() const { return walkMinSpeed; }
    [[nodiscard]] float WalkMaxSpeed() const { return walkMaxSpeed; }
    /// The object steered toward on the last frame, null when the box was empty.
    [[nodiscard]] platform::SceneObject* LastTarget() const { return lastTarget_.Get(); }
    /// Every crossing of a band edge (BandSlow, BandBoost) as it happens; run-time only, never authored.
    [[nodiscard]] platform::rx::Observable<AIReactionEvent> BandCrossings() const { return band_.AsObservable(); }

private:
    /// The per-frame overlap query's result, kept so that a frame allocates nothing.
    mutable std::vector<platform::Collider*> overlapScratch_;
    platform::Ref<GameAssets::Scripts::GameConfigs> gameConfigs;
    platform::Ref<platform::Rigidbody> rigidbody;
    platform::Ref<platform::SceneObject> root;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameStart;
    platform::Ref<ZentroFramework::Events::GameEvent> onGameEnded;
    platform::Ref<platform::SplineFollower> trackFollower;
    platform::Ref<AIPlayer> aiPlayer;
    platform::Ref<platform::Collider> carCollider;
    platform::Ref<platform::SceneObject> carCenterOfMass;
    platform::Ref<platform::SceneObject> overlapBoxCenter;
    platform::Ref<Player> player;  // found at enable time, never authored
    bool isCarCompleted = false;
    float carMinSpeed = 0;
    float carMaxSpeed = 0;
    float walkMinSpeed = 0;
    float walkMaxSpeed = 0;

    platform::Ref<platform::SceneObject> lastTarget_;
    platform::rx::Subject<AIReactionEvent> band_;
};
