#pragma once
// Shared set-up of the vehicle scenario tests: a headless game host (physics, input, tweens, animation) that loads the
// shipped vehicle templates, plus a tire pool and a ground, stepped at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "framework/pooling/PoolingSystem.h"
#include "host/GameHost.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateInstantiator.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenSystem.h"
#include "race/GameConfigs.h"

namespace vehicle_test {

inline constexpr float kFrame = 1.0f / 60.0f;

/// The object behind a pointer the scenario cannot go on without; a null stops the test program with a message.
template <class T>
T& Must(T* object, const char* what = "object") {
    if (!object) {
        ADD_FAILURE() << "missing " << what;
        std::abort();
    }
    return *object;
}

/// Writes an authored field by its registered name, as content loading does; the value type must be the member's.
template <class V>
void SetAuthoredField(platform::Object& object, std::string_view field, V value) {
    const auto* info = object.GetType().FindField(field);
    ASSERT_NE(info, nullptr) << object.GetType().name << " has no field " << field;
    *static_cast<V*>(info->address(&object)) = std::move(value);
}

/// Reads an authored field by its registered name.
template <class V>
V GetAuthoredField(platform::Object& object, std::string_view field) {
    const auto* info = object.GetType().FindField(field);
    if (!info) {
        ADD_FAILURE() << object.GetType().name << " has no field " << field;
        return V{};
    }
    return *static_cast<V*>(info->address(&object));
}

class VehicleWorld {
public:
    VehicleWorld() { world.CreateScene("VehicleTest"); }
    VehicleWorld(const VehicleWorld&) = delete;
    VehicleWorld& operator=(const VehicleWorld&) = delete;

    /// The tuning asset every shipped vehicle template refers to.
    GameAssets::Scripts::GameConfigs& Configs() { return *Asset<GameAssets::Scripts::GameConfigs>("race/GameConfigs"); }

    template <class T>
    T* Asset(std::string_view path) {
        platform::content::ContentErrors errors;
        T* asset = loader.LoadAsset<T>(path, errors);
        EXPECT_TRUE(errors.empty()) << platform::content::FormatErrors(errors);
        return asset;
    }

    const platform::SceneObject& Prototype(std::string_view path) {
        platform::content::ContentErrors errors;
        const platform::SceneObject* prototype = loader.LoadTemplate(path, errors);
        if (!prototype) {
            ADD_FAILURE() << "cannot load " << path << ":\n" << platform::content::FormatErrors(errors);
            static const platform::SceneObject empty("missing");
            return empty;
        }
        return *prototype;
    }

    /// A live copy of a shipped template at a world position, under `parent` when given.
    platform::SceneObject& Spawn(std::string_view path, platform::Vec3 position = {},
                                 platform::SceneObject* parent = nullptr) {
        platform::SceneObject& copy = platform::content::Instantiate(world, Prototype(path), parent);
        copy.SetPosition(position);
        return copy;
    }

    /// The scene's tire pool holding `amount` copies of the shipped tire; starts with the next frame.
    ZentroFramework::Game::Utilities::PoolingSystem& MakeTirePool(int amount = 8, bool expand = true) {
        auto& pool = world.CreateObject("TirePool").AddComponent<ZentroFramework::Game::Utilities::PoolingSystem>();
        pool.AddItem(const_cast<platform::SceneObject*>(&Prototype("templates/vehicle/Tire")), amount);
        pool.SetPoolExpand(expand);
        return pool;
    }

    /// A static solid box whose top face lies at world height `top`.
    platform::SceneObject& Ground(platform::Vec3 center = {0, 0, 0}, platform::Vec3 size = {40, 1, 40}) {
        platform::SceneObject& ground = world.CreateObject("Ground");
        ground.SetPosition({center.x, center.y - size.y * 0.5f, center.z});
        ground.AddComponent<platform::BoxCollider>().SetSize(size);
        return ground;
    }

    /// Runs whole frames of 1/60 s until at least `seconds` of frame time have passed.
    void Run(float seconds) {
        int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-3f));
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    void Frame() { world.Frame(kFrame); }

    static GameHost::Options HostOptions() {
        GameHost::Options o;
        o.contentDir = RACER_CONTENT_DIR;
        return o;
    }

    GameHost host{HostOptions()};
    platform::World& world = host.GetWorld();
    platform::TweenSystem& tweens = host.Tweens();
    platform::content::ContentLoader& loader = host.Loader();
};

/// Names of the fields a type declares itself (not its bases'), in declared order.
inline std::vector<std::string> OwnFieldNames(const platform::reflect::TypeInfo& type) {
    std::vector<std::string> names;
    for (const auto& f : type.fields) names.push_back(f.name);
    return names;
}

/// Operations of `type` (its bases included) missing from the registry.
inline std::vector<std::string> MissingOperations(const platform::reflect::TypeInfo& type,
                                                  std::initializer_list<const char*> operations) {
    std::vector<std::string> missing;
    for (const char* op : operations)
        if (!type.FindOperation(op)) missing.emplace_back(op);
    return missing;
}

/// Angle in degrees turned between two rotations.
inline float TurnedDegrees(const platform::Quat& from, const platform::Quat& to) { return platform::Angle(from, to); }

/// The unit axis of the rotation that takes `from` to `to`, in `from`'s own frame.
inline platform::Vec3 LocalTurnAxis(const platform::Quat& from, const platform::Quat& to) {
    platform::Quat delta = (from.Inverse() * to).Normalized();
    platform::Vec3 axis{delta.x, delta.y, delta.z};
    if (delta.w < 0) axis = -axis;
    return axis.Normalized();
}

}  // namespace vehicle_test
