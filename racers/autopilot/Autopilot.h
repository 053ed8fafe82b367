#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/input/TouchService.h"
#include "racers/autopilot/AutopilotPlanner.h"

namespace platform {
class Collider;
class Rigidbody;
class SceneObject;
class World;
}  // namespace platform
class Player;

/// Plays the player's racer through the touch service as a finger would: once a Player is loaded it presses once
/// (which starts the race from the start screen), then drags sideways each frame toward the next useful pickup and
/// away from obstacles.
/// `skill` 1 plays well; lower values notice things late or not at all, misjudge where they are and drag noisily.
/// It feeds the service at the start of every frame, so its drags reach that frame's movement.
class Autopilot {
public:
    struct Settings {
        float skill = 1.0f;  ///< clamped to [0, 1]
        uint64_t seed = 1;   ///< its own randomness; the world's generator is left alone
        /// Largest sideways step per frame, in track units; the finger moves it divided by the units per pixel.
        float maxDragPerFrame = 1.5f;
        /// Where the finger goes down, in pixels from the bottom-left corner.
        platform::Vec2 pressPosition{360, 640};
        /// Finger index of its touch, far above the indices of real fingers.
        int finger = 90;
    };

    /// Creates an autopilot for `world`'s touch service (which must exist); keep it alive while the world runs
    /// frames and destroy it before the world. Null when the world has no touch service.
    [[nodiscard]] static std::unique_ptr<Autopilot> Install(platform::World& world, float skill, uint64_t seed);
    [[nodiscard]] static std::unique_ptr<Autopilot> Install(platform::World& world, const Settings& settings);

    Autopilot(platform::World& world, platform::TouchService& touch, const Settings& settings);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    /// The lateral position it steered toward in the last frame.
    [[nodiscard]] float TargetX() const { return targetX_; }
    /// The drag it gave in the last frame, in pixels.
    [[nodiscard]] platform::Vec2 LastDrag() const { return lastDrag_; }
    [[nodiscard]] const Settings& GetSettings() const { return settings_; }
    /// The pickups and obstacles it looked at in the last frame, before its perception: every active tagged item
    /// outside the racer whose z lies in `LastWindow()`, in the order a walk of the scene graph meets them.
    [[nodiscard]] const std::vector<TrackItem>& CollectedItems() const { return items_; }
    /// The stretch of track along z, {nearest, farthest}, that the last frame looked at.
    [[nodiscard]] platform::Vec2 LastWindow() const { return window_; }
    /// Lets go of the finger and stops dragging for good.
    void Stop();

private:
    struct Perception {
        bool noticed = true;
        float noticeFraction = 1;  ///< of the horizon: items are seen only once this near
        float misjudgeX = 0;
    };
    void Poll();
    Player* FindPlayer();
    [[nodiscard]] RacerView ViewOf(const Player& player) const;
    void CollectItems(const Player& player, float horizon, std::vector<TrackItem>& out);
    const Perception& Perceive(const TrackItem& item);

    platform::World& world_;
    platform::TouchService& touch_;
    Settings settings_;
    AutopilotPlanner planner_;
    platform::Random random_;
    platform::rx::ScopedSubscription source_;
    platform::Ref<Player> player_;
    bool pressed_ = false;
    bool stopped_ = false;
    platform::Vec2 fingerPosition_;
    float targetX_ = 0;
    platform::Vec2 lastDrag_;
    float aimNoise_ = 0;
    int framesToNewNoise_ = 0;
    /// By item id, sorted; room is kept for every indexed item, so that meeting a new one allocates nothing.
    std::vector<std::pair<uint64_t, Perception>> perceptions_;
    std::vector<TrackItem> items_;
    /// A tagged item of the loaded scenes, in the order a walk of the scene graph meets them.
    struct IndexedItem {
        TrackItemKind kind{};
        const platform::SceneObject* object = nullptr;
        std::vector<platform::Collider*> colliders;
        float z = 0;         ///< where it stood when it was last placed in `byZ_`
        bool moved = false;  ///< it has moved since the index was built: it is in `moved_`, not in `byZ_`
    };
    /// Rebuilt only when the scene graph's structure changes (objects, components, tags), not every frame.
    void RefreshIndex(const platform::SceneObject& racer);
    /// Moves the items whose pose changed since the last frame out of `byZ_` into `moved_`.
    void NoteMovedItems();
    std::vector<IndexedItem> index_;
    size_t indexCount_ = 0;
    uint64_t indexVersion_ = 0;
    const platform::SceneObject* indexRacer_ = nullptr;
    /// The pose version of each indexed item's object when its position was last read, by index position.
    struct PoseSeen {
        const platform::SceneObject* object = nullptr;
        uint64_t version = 0;
    };
    std::vector<PoseSeen> poses_;
    /// The unmoved items with a comparable z, sorted by (z, index position): a frame looks only at its window.
    struct ByZ {
        float z = 0;
        uint32_t index = 0;
        static bool Before(const ByZ& a, const ByZ& b) { return a.z < b.z || (a.z == b.z && a.index < b.index); }
    };
    std::vector<ByZ> byZ_;
    /// Index positions of the items that moved since the index was built (or stand at no number): looked at every
    /// frame, as a window lookup by their old place would miss them.
    std::vector<uint32_t> moved_;
    std::vector<uint32_t> candidates_;
    platform::Vec2 window_;
    // Per-frame scratch, kept so that a steady frame allocates nothing.
    std::vector<TrackItem> seen_;
    mutable std::vector<platform::Collider*> ownColliders_;
    /// Every collider below the racer (active or not, in walk order) with the rigid bodies on its object and its
    /// ancestors, nearest first: the candidates for its attached body. Rebuilt when the structure changes.
    struct RacerCollider {
        platform::Collider* collider = nullptr;
        std::vector<const platform::Rigidbody*> bodies;
    };
    mutable std::vector<RacerCollider> racerColliders_;
    mutable uint64_t racerCollidersVersion_ = 0;
    mutable const platform::SceneObject* racerCollidersOf_ = nullptr;
};
