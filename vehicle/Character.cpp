/*
 * Moves a crew member by tweens and manages the tire it carries. EnableTire stores the tire that
 * DisableTire and DropTire act on later, and OnEnable stores the position whose X and Y
 * JumpToDefaultPoint returns to. Movement calls start a tween and return, so the new position is
 * reached over later frames. Slides use a fixed duration, while jumps need gameConfigs.
 */
#include "vehicle/Character.h"
#include "platform/reflect/TypeBuilder.h"

#include "framework/pooling/PoolingSystem.h"
#include "platform/log/Logger.h"
#include "platform/tween/TweenSystem.h"
#include "race/GameConfigs.h"
#include "vehicle/Tire.h"

using platform::SceneObject;
using platform::Vec3;

// tire and firstPos are registered as well, but EnableTire and OnEnable overwrite whatever content
// put there.
RACER_DEFINE_TYPE(Character, "Character") {
    type.Field("tirePoint", &Character::tirePoint);
    type.Field("characterType", &Character::characterType);
    type.Field("gameConfigs", &Character::gameConfigs);
    type.Field("tirePrefab", &Character::tirePrefab);
    type.Field("tire", &Character::tire);
    type.Field("firstPos", &Character::firstPos);
    type.Operation("MoveToCarryPos", &Character::MoveToCarryPos);
    type.Operation("MoveToDefaultPos", &Character::MoveToDefaultPos);
    type.Operation("EnableTire", &Character::EnableTire);
    type.Operation("DisableTire", &Character::DisableTire);
    type.Operation("DropTire", &Character::DropTire);
    type.Operation("JumpToSit", &Character::JumpToSit);
    type.Operation("SetParent", &Character::SetParent);
    type.Operation("JumpToDefaultPoint", &Character::JumpToDefaultPoint);
}

namespace {
constexpr float kSlideDuration = 0.1f;
}  // namespace

// Carry spots lie further out than default ones: the front member moves from 1.0 to 1.45, the back
// one from -1.0 to -1.8.
float Character::CarryZ(CharacterType type) { return type == CharacterType::Back ? -1.8f : 1.45f; }

float Character::DefaultZ(CharacterType type) { return type == CharacterType::Back ? -1.0f : 1.0f; }

Tire* Character::CurrentTire() const { return tire.Get(); }

// Runs on each enable, so re-enabling a member that sits at a seat's origin records zero as its
// firstPos.
void Character::OnEnable() { firstPos = Owner().LocalPosition(); }

void Character::MoveToCarryPos() { platform::tween::LocalMoveZ(Owner(), CarryZ(characterType), kSlideDuration); }

void Character::MoveToDefaultPos() { platform::tween::LocalMoveZ(Owner(), DefaultZ(characterType), kSlideDuration); }

void Character::EnableTire() {
    auto* pool = ZentroFramework::Game::Utilities::PoolingSystem::Instance.Get();
    if (!pool || !tirePrefab) {
        platform::Logger::Instance().Warning("Character: no tire pool or tire template to take a tire from", this);
        return;
    }
    SceneObject* item = pool->InstantiateItem(tirePrefab->Name());
    if (!item) {
        platform::Logger::Instance().Warning("Character: the pool has no free tire named " + tirePrefab->Name(), this);
        return;
    }
    // Becomes null if the pooled item has no Tire component, which turns DisableTire and DropTire
    // into no-ops.
    tire = item->GetComponent<Tire>();
    if (tire && tirePoint) tire->OnCharacterHand(tirePoint);
}

void Character::DisableTire() {
    if (tire) tire->Owner().SetActive(false);
}

void Character::DropTire() {
    if (!tire) return;
    // Detached before being thrown off, so the tire no longer follows the member's movement.
    tire->Owner().SetParent(nullptr, true);
    tire->OnDropped();
}

void Character::JumpToSit(SceneObject* sitPoint) {
    if (!sitPoint) return;
    if (!gameConfigs) {
        platform::Logger::Instance().Error("Character: gameConfigs is not set; cannot jump to the seat", this);
        return;
    }
    // Must precede the jump: the target is a local zero, which means the seat's origin only once
    // the seat is the parent. Keeping the world pose lets the jump start where the member stands.
    Owner().SetParent(sitPoint, true);
    platform::Ref<SceneObject> self(&Owner());
    platform::tween::LocalJump(Owner(), Vec3::Zero(), gameConfigs->JumpPower(), 1, gameConfigs->JumpDuration())
        .SetEase(platform::Ease::InOutCubic)
        .OnComplete([self] {
            if (self) self->SetLocalPosition(Vec3::Zero());
        });
}

void Character::SetParent(SceneObject* parent) { Owner().SetParent(parent, true); }

void Character::JumpToDefaultPoint() {
    if (!gameConfigs) {
        platform::Logger::Instance().Error("Character: gameConfigs is not set; cannot jump back", this);
        return;
    }
    // The stored Z is ignored: a front member with firstPos (0.2, 0.5, 1.0) lands at (0.2, 0.5,
    // 1.45). The target is local, so the intended parent has to be set before this call.
    Vec3 end{firstPos.x, firstPos.y, CarryZ(characterType)};
    platform::tween::LocalJump(Owner(), end, -gameConfigs->JumpPower(), 1, gameConfigs->JumpDuration())
        .SetEase(platform::Ease::InOutCubic);
}
