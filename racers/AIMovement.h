#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/reactive/Subject.h"
#include "racers/AIReaction.h"
#include "racers/RacerMovement.h"

namespace platform {
class Collider;
}
class AIPlayer;
class Player;

/// Moves the AI racer during a race: the shared movement steered, in place of a drag, by the nearest "Interactable"
/// object in a box around the AI (its world x is added as it is, not its distance), then a distance band to the
/// player that teleports the AI back to the band's edge and rewrites its own four speed bounds.
class AIMovement : public RacerMovement {
    RACER_OBJECT(AIMovement, RacerMovement)

public:
    /// The layer the AI searches.
    static constexpr const char* kInteractableLayer = "Interactable";
    /// Slowed bounds are the configured walking minimum minus this (with the defaults: -5, walking backward).
    static constexpr float kSlowDownBelowWalkMin = 10;

    /// Finds the player, copies the four speed bounds, makes the body dynamic on every race start and kinematic
    /// on the race end, and starts the frame tick from the first race start until the race end.
    void OnEnable() override;

    /// The nearest object on the "Interactable" layer inside the search box, measured from the AI object to each
    /// collider's own object; ties go to the earlier one in query order. Null when the box is empty.
    [[nodiscard]] platform::SceneObject* GetNearestInteractable() const;
    /// The per-frame step: search, steer, lean, speed, band; the frame number is not used.
    void OnUpdate(int64_t frame);
    /// Eases the root's lean toward target.x clamped to `tiltClampedAngle`, or holds it when the target's x and the
    /// AI's x round to the same whole number.
    void Tilt(platform::Vec3 target);
    /// Clamps the forward velocity to the AI's own walking bounds.
    void SetWalkSpeed() override;
    /// The distance band: too far ahead slows, too far behind boosts and spawns a fake body; then the forward
    /// velocity eases into the current car bounds, on foot too.
    void SetChallenge();

    /// v rounded to the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
    [[nodiscard]] static float RoundHalfToEven(float v);

    [[nodiscard]] Player* FoundPlayer() const;
    [[nodiscard]] float WalkMinSpeed() const { return walkMinSpeed; }
    [[nodiscard]] float WalkMaxSpeed() const { return walkMaxSpeed; }
    /// The object steered toward on the last frame, null when the box was empty.
    [[nodiscard]] platform::SceneObject* LastTarget() const { return lastTarget_.Get(); }
    /// Every crossing of a band edge (BandSlow, BandBoost) as it happens; run-time only, never authored.
    [[nodiscard]] platform::rx::Observable<AIReactionEvent> BandCrossings() const { return band_.AsObservable(); }

protected:
    [[nodiscard]] const PickupRacer* Racer() const override;

private:
    /// The per-frame overlap query's result, kept so that a frame allocates nothing.
    mutable std::vector<platform::Collider*> overlapScratch_;
    platform::Ref<AIPlayer> aiPlayer;
    platform::Ref<platform::SceneObject> overlapBoxCenter;
    platform::Ref<Player> player;  // found at enable time, never authored
    float walkMinSpeed = 0;
    float walkMaxSpeed = 0;

    platform::Ref<platform::SceneObject> lastTarget_;
    platform::rx::Subject<AIReactionEvent> band_;
};
