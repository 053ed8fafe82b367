#include "racers/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FindComponents.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "race/GameConfigs.h"
#include "racers/Player.h"
#include "racers/PlayerMovement.h"
#include "vehicle/CarBody.h"

namespace {

/// Half extents along world x and z of a collider's volume (rotation ignored; the track's items stand straight).
bool HalfExtentsOf(const platform::Collider& collider, platform::Vec2& out) {
    const platform::ColliderShape shape = collider.Shape();
    const platform::Vec3 scale = collider.Owner().LossyScale();
    const float sx = std::fabs(scale.x), sz = std::fabs(scale.z);
    switch (shape.kind) {
        case platform::ColliderShape::Kind::Box:
            out = {shape.halfExtents.x * sx, shape.halfExtents.z * sz};
            return true;
        case platform::ColliderShape::Kind::Sphere: out = {shape.radius * sx, shape.radius * sz}; return true;
        case platform::ColliderShape::Kind::Capsule: {
            const float half = std::max(shape.radius, shape.height * 0.5f);
            out = {(shape.axis == 0 ? half : shape.radius) * sx, (shape.axis == 2 ? half : shape.radius) * sz};
            return true;
        }
        case platform::ColliderShape::Kind::None: break;
    }
    return false;
}

/// How far the enabled volumes of `colliders` reach from `origin` along world x and z; `fallback` without any.
platform::Vec2 ReachOf(const std::vector<platform::Collider*>& colliders, platform::Vec3 origin,
                       platform::Vec2 fallback) {
    platform::Vec2 reach{-1, -1};
    for (const platform::Collider* collider : colliders) {
        platform::Vec2 half;
        if (!collider->Enabled() || !HalfExtentsOf(*collider, half)) continue;
        const platform::Vec3 centre = collider->WorldCenter();
        reach.x = std::max(reach.x, std::fabs(centre.x - origin.x) + half.x);
        reach.y = std::max(reach.y, std::fabs(centre.z - origin.z) + half.y);
    }
    return reach.x > 0 ? reach : fallback;
}

/// Appends the tagged objects below `object` in walk order, leaving out the racer's own subtree.
/// Slots past `count` keep their storage, so that a rebuild after a pickup reuses it.
template <class Item>
void IndexTagged(const platform::SceneObject& object, const platform::SceneObject& racer, std::vector<Item>& out,
                 size_t& count) {
    if (&object == &racer) return;  // the racer's own parts are no pickups
    TrackItemKind kind;
    if (TrackItemKindFromTag(object.Tag(), kind)) {
        if (count == out.size()) out.emplace_back();
        Item& item = out[count++];
        item.kind = kind;
        item.object = &object;
        item.colliders.clear();
        for (const auto& component : object.Components())
            if (auto* c = dynamic_cast<platform::Collider*>(component.get())) item.colliders.push_back(c);
    }
    for (const auto& child : object.Children()) IndexTagged(*child, racer, out, count);
}

/// Sorts by (z, index). A level lists its items along the track, so the walk order is nearly sorted already:
/// an insertion sort is linear then, and a sort of the whole takes over when the input turns out to be shuffled.
template <class Entry>
void SortNearlySorted(std::vector<Entry>& entries) {
    const size_t budget = 8 * entries.size();
    size_t shifts = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        const Entry entry = entries[i];
        size_t j = i;
        for (; j > 0 && Entry::Before(entry, entries[j - 1]); --j) entries[j] = entries[j - 1];
        entries[j] = entry;
        shifts += i - j;
        if (shifts > budget) {
            std::sort(entries.begin(), entries.end(), Entry::Before);
            return;
        }
    }
}

}  // namespace

std::unique_ptr<Autopilot> Autopilot::Install(platform::World& world, float skill, uint64_t seed) {
    Settings settings;
    settings.skill = skill;
    settings.seed = seed;
    return Install(world, settings);
}

std::unique_ptr<Autopilot> Autopilot::Install(platform::World& world, const Settings& settings) {
    auto* touch = world.Service<platform::TouchService>();
    if (!touch) return nullptr;
    return std::make_unique<Autopilot>(world, *touch, settings);
}

Autopilot::Autopilot(platform::World& world, platform::TouchService& touch, const Settings& settings)
    : world_(world), touch_(touch), settings_(settings), random_(settings.seed) {
    // Clamped before any use, so that the error, 1 - skill, stays within 0 and 1 in the formulas
    // below.
    settings_.skill = platform::Clamp01(settings_.skill);
    AutopilotPlanner::Settings plan;
    // Turns a drag per frame into a speed at 60 frames per second, one pixel moving about one
    // unit: 1.5 becomes 90 units per second.
    plan.lateralSpeed = settings_.maxDragPerFrame * 60.0f;
    planner_ = AutopilotPlanner(plan);
    // The callback holds `this`, so the object must stay at its address until the source is
    // removed.
    source_ = touch_.AddInputSource([this] { Poll(); });
}

Autopilot::~Autopilot() {
    source_.Dispose();
    if (pressed_) touch_.ReleaseFinger(settings_.finger);
}

// The input source stays registered, but each later poll returns early because nothing resets
// `stopped_`. The last target is kept.
void Autopilot::Stop() {
    if (pressed_) touch_.ReleaseFinger(settings_.finger);
    pressed_ = false;
    stopped_ = true;
    lastDrag_ = {};
}

Player* Autopilot::FindPlayer() {
    // The world is searched only while the reference is empty: before a Player is loaded, or after
    // it is gone.
    if (Player* p = player_.Get()) return p;
    player_ = platform::FindComponent<Player>(world_);
    return player_.Get();
}

RacerView Autopilot::ViewOf(const Player& player) const {
    RacerView view;
    const platform::SceneObject& racer = player.Owner();
    const platform::Vec3 p = racer.Position();
    view.x = p.x;
    view.z = p.z;
    if (const platform::Rigidbody* body = player.Body()) view.forwardSpeed = body->Velocity().z;
    // Every volume moving with the racer's body meets pickups: the trigger volume, and the car's collider.
    // The racer's colliders and their candidate bodies change with the structure only; which of them are active
    // and which body is enabled can change any frame, so that is what each frame looks at.
    if (racerCollidersVersion_ != platform::SceneObject::StructureVersion() || racerCollidersOf_ != &racer) {
        std::vector<platform::Collider*>& all = ownColliders_;
        all.clear();
        racer.GetComponentsInChildren(all, true);
        racerColliders_.resize(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            RacerCollider& entry = racerColliders_[i];
            entry.collider = all[i];
            entry.bodies.clear();
            for (const platform::SceneObject* o = &all[i]->Owner(); o; o = o->Parent())
                for (const auto& component : o->Components())
                    if (const auto* body = dynamic_cast<const platform::Rigidbody*>(component.get()))
                        entry.bodies.push_back(body);
        }
        racerCollidersVersion_ = platform::SceneObject::StructureVersion();
        racerCollidersOf_ = &racer;
    }
    std::vector<platform::Collider*>& own = ownColliders_;
    own.clear();
    if (racer.ActiveInHierarchy())
        for (const RacerCollider& entry : racerColliders_) {
            if (!entry.collider->Owner().ActiveInHierarchy()) continue;
            // As Collider::AttachedRigidbody: the nearest active, enabled body.
            const platform::Rigidbody* attached = nullptr;
            for (const platform::Rigidbody* body : entry.bodies)
                if (body->IsActiveAndEnabled()) {
                    attached = body;
                    break;
                }
            if (attached == player.Body()) own.push_back(entry.collider);
        }
    const platform::Vec2 reach = ReachOf(own, p, {0.5f, 0.5f});
    view.halfWidth = reach.x;
    view.halfDepth = reach.y;
    if (const PlayerMovement* movement = player.Movement())
        if (const auto* configs = movement->Configs()) view.lateralLimit = configs->PlayerHorizontalClampedXValue();
    const CarBody* body = player.CurrentCarBody();
    view.hasCarBody = body != nullptr;
    view.hasTires = player.IsHaveTires();
    view.hasParamotor = player.IsHaveParamotor();
    view.hasSaw = player.IsHaveSaw();
    return view;
}

void Autopilot::RefreshIndex(const platform::SceneObject& racer) {
    if (indexVersion_ == platform::SceneObject::StructureVersion() && indexRacer_ == &racer) return;
    indexCount_ = 0;
    for (size_t s = 0; s < world_.SceneCount(); ++s)
        for (const auto& root : world_.SceneAt(s).RootObjects()) IndexTagged(*root, racer, index_, indexCount_);
    indexVersion_ = platform::SceneObject::StructureVersion();
    indexRacer_ = &racer;
    if (perceptions_.capacity() < perceptions_.size() + indexCount_)
        perceptions_.reserve(2 * (perceptions_.size() + indexCount_));
    items_.reserve(indexCount_);
    seen_.reserve(indexCount_);

    poses_.resize(indexCount_);
    byZ_.clear();
    byZ_.reserve(indexCount_);
    moved_.clear();
    moved_.reserve(indexCount_);
    candidates_.reserve(indexCount_);
    for (size_t i = 0; i < indexCount_; ++i) {
        IndexedItem& item = index_[i];
        // Read before the version is taken: a pose read since its last change is one whose next change shows.
        item.z = item.object->Position().z;
        poses_[i] = {item.object, item.object->PoseVersion()};
        item.moved = std::isnan(item.z);
        if (item.moved) moved_.push_back(static_cast<uint32_t>(i));
        else byZ_.push_back({item.z, static_cast<uint32_t>(i)});
    }
    SortNearlySorted(byZ_);
}

void Autopilot::NoteMovedItems() {
    for (size_t i = 0; i < indexCount_; ++i) {
        PoseSeen& seen = poses_[i];
        const uint64_t version = seen.object->PoseVersion();
        if (version == seen.version) continue;
        seen.version = version;
        IndexedItem& item = index_[i];
        if (item.moved) continue;
        // Once moved it may move again any frame: it leaves the sorted list for good, until the next rebuild.
        const ByZ key{item.z, static_cast<uint32_t>(i)};
        auto it = std::lower_bound(byZ_.begin(), byZ_.end(), key, ByZ::Before);
        if (it != byZ_.end() && it->index == key.index) byZ_.erase(it);
        item.moved = true;
        moved_.push_back(key.index);
    }
}

void Autopilot::CollectItems(const Player& player, float horizon, std::vector<TrackItem>& out) {
    out.clear();
    const platform::SceneObject& racer = player.Owner();
    RefreshIndex(racer);
    const float z = racer.Position().z;
    const float zMin = z - 10.0f, zMax = z + horizon + 10.0f;
    window_ = {zMin, zMax};
    NoteMovedItems();
    // The unmoved items in the window and every moved one, looked at in index order as a full walk would.
    candidates_.clear();
    if (std::isnan(zMin) || std::isnan(zMax)) {
        // A window with no bounds lets every item through.
        for (size_t i = 0; i < indexCount_; ++i) candidates_.push_back(static_cast<uint32_t>(i));
    } else {
        auto it = std::lower_bound(byZ_.begin(), byZ_.end(), zMin, [](const ByZ& a, float v) { return a.z < v; });
        for (; it != byZ_.end() && it->z <= zMax; ++it) candidates_.push_back(it->index);
        candidates_.insert(candidates_.end(), moved_.begin(), moved_.end());
        std::sort(candidates_.begin(), candidates_.end());
    }
    for (const uint32_t i : candidates_) {
        const IndexedItem& item = index_[i];
        // Moved items may stand anywhere, so the window is tested here too before their activity is.
        const platform::Vec3 p = item.object->Position();
        if (p.z < zMin || p.z > zMax) continue;
        // An item under an inactive object is out of the race, as is one switched off itself.
        if (!item.object->ActiveInHierarchy()) continue;
        const platform::Vec2 reach = ReachOf(item.colliders, p, {0.5f, 0.5f});
        out.push_back({item.kind, p, reach.x, reach.y, item.object->InstanceId()});
    }
}

const Autopilot::Perception& Autopilot::Perceive(const TrackItem& item) {
    auto it = std::lower_bound(perceptions_.begin(), perceptions_.end(), item.id,
                               [](const auto& entry, uint64_t id) { return entry.first < id; });
    if (it != perceptions_.end() && it->first == item.id) return it->second;
    // Decided once per item, in the order items are first seen, so a seed replays the same mistakes.
    const float error = 1.0f - settings_.skill;
    Perception p;
    const float missChance = (item.kind == TrackItemKind::Obstacle ? 0.5f : 0.3f) * error * error;
    p.noticed = random_.Value() >= missChance;
    p.noticeFraction = 1.0f - 0.6f * error * random_.Value();
    p.misjudgeX = random_.Range(-1.5f, 1.5f) * error;
    return perceptions_.insert(it, {item.id, p})->second;
}

void Autopilot::Poll() {
    lastDrag_ = {};
    if (stopped_) return;
    // Waits for the racer's scenes, so that the press meets the start screen they bring.
    Player* player = FindPlayer();
    if (!player) return;
    if (!pressed_) {
        // The press also starts the race from the start screen; steering begins with the next frame.
        fingerPosition_ = settings_.pressPosition;
        touch_.PressFinger(settings_.finger, fingerPosition_);
        pressed_ = true;
        return;
    }
    const RacerView view = ViewOf(*player);
    const float horizon = planner_.Horizon(view);
    CollectItems(*player, horizon, items_);

    const float error = 1.0f - settings_.skill;
    std::vector<TrackItem>& seen = seen_;
    seen.clear();
    for (const TrackItem& item : items_) {
        const Perception& p = Perceive(item);
        if (!p.noticed || item.position.z - view.z > horizon * p.noticeFraction) continue;
        TrackItem judged = item;
        judged.position.x += p.misjudgeX;
        seen.push_back(judged);
    }
    if (--framesToNewNoise_ <= 0) {
        aimNoise_ = random_.Range(-1.5f, 1.5f) * error;
        framesToNewNoise_ = 30;
    }
    targetX_ = std::clamp(planner_.ChooseTargetX(view, seen) + aimNoise_, -view.lateralLimit, view.lateralLimit);

    float drag = std::clamp(targetX_ - view.x, -settings_.maxDragPerFrame, settings_.maxDragPerFrame);
    if (error > 0) drag += random_.Range(-0.3f, 0.3f) * error;
    if (std::fabs(drag) < 1e-3f) return;
    // The racer moves `horizontalMovementSpeed` (at most 1) units per pixel: the finger travels the inverse.
    float unitsPerPixel = 1.0f;
    if (const PlayerMovement* movement = player->Movement())
        if (const auto* configs = movement->Configs())
            unitsPerPixel = platform::Clamp01(configs->HorizontalMovementSpeed());
    const float pixels = drag / std::max(unitsPerPixel, 1e-3f);
    fingerPosition_.x += pixels;
    touch_.MoveFinger(settings_.finger, fingerPosition_);
    lastDrag_ = {pixels, 0};
}
