#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "vehicle/CharacterType.h"

namespace GameAssets::Scripts {
class GameConfigs;
}
class Tire;

/// One crew member: slides between default and carry spots, holds a pooled tire, jumps into a seat and back.
class Character : public platform::Component {
    RACER_OBJECT(Character, platform::Component)

public:
    /// Local Z of the carry spot: 1.45 for the front member, -1.8 for the back one.
    [[nodiscard]] static float CarryZ(CharacterType type);
    /// Local Z of the default spot: 1.0 for the front member, -1.0 for the back one.
    [[nodiscard]] static float DefaultZ(CharacterType type);

    /// Captures `firstPos` from the current local position.
    void OnEnable() override;

    /// Tweens the local Z to the carry Z in 0.1 s; X and Y stay.
    void MoveToCarryPos();
    /// Tweens the local Z to the default Z in 0.1 s; X and Y stay.
    void MoveToDefaultPos();
    /// Takes a tire named after `tirePrefab` from the pool into the hand; does nothing when the pool has none.
    void EnableTire();
    /// Deactivates the held tire (freeing it for the pool); the reference is kept.
    void DisableTire();
    /// Detaches the held tire to the scene root and throws it off; does nothing before the first EnableTire.
    void DropTire();
    /// Parents the member to `sitPoint` in place and jumps onto the seat's origin in jumpDuration; null: no-op.
    void JumpToSit(platform::SceneObject* sitPoint);
    /// Re-parents the member keeping its world pose; null moves it to the scene root.
    void SetParent(platform::SceneObject* parent);
    /// Jumps (arc bending downwards) to (firstPos.x, firstPos.y, carry Z) under the current parent.
    void JumpToDefaultPoint();

    /// Front or back member.
    [[nodiscard]] CharacterType GetCharacterType() const { return characterType; }
    /// The hand point a carried tire is attached to.
    [[nodiscard]] platform::SceneObject* TirePoint() const { return tirePoint; }
    /// The tire taken by the last EnableTire; never cleared.
    [[nodiscard]] Tire* CurrentTire() const;
    /// Local position captured when the component was last enabled.
    [[nodiscard]] platform::Vec3 FirstPos() const { return firstPos; }

private:
    platform::Ref<platform::SceneObject> tirePoint;
    CharacterType characterType = CharacterType::Front;
    platform::Ref<GameAssets::Scripts::GameConfigs> gameConfigs;
    platform::Ref<platform::SceneObject> tirePrefab;
    platform::Ref<Tire> tire;
    platform::Vec3 firstPos;
};
