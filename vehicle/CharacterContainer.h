#pragma once
#include <vector>

#include "platform/core/Component.h"

class Character;

/// A racer's crew: each operation calls the same-named Character operation on every member, in authored order.
class CharacterContainer : public platform::Component {
    RACER_OBJECT(CharacterContainer, platform::Component)

public:
    /// Slides every member to its carry spot.
    void MoveToCarryPos();
    /// Slides every member to its default spot.
    void MoveToDefaultPos();
    /// Hides every member's held tire.
    void DisableTire();
    /// Gives every member a pooled tire; members skip it when the pool has none.
    void EnableTire();
    /// Throws off every member's held tire.
    void DropTire();
    /// Calls JumpToDefaultPoint on every member.
    void JumpToDefault();
    /// Re-parents every member under `parent`, keeping world poses.
    void SetParent(platform::SceneObject* parent);

    /// The crew, in authored order; entries may be null if a member was destroyed.
    [[nodiscard]] const std::vector<platform::Ref<Character>>& Characters() const { return characters; }

private:
    std::vector<platform::Ref<Character>> characters;
};
