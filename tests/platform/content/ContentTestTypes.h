#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/DataAsset.h"
#include "platform/core/Scene.h"
#include "platform/reflect/CallbackList.h"

// Registered types used by the content tests: one field of every kind, and operations of every argument kind.
namespace content_test {

enum class Mood : int32_t { Calm, Angry, Sleepy };

struct Point {
    RACER_STRUCT(Point)
    int x = 0;
    std::string label;
};

/// A component with a field of every kind content can set, and operations that record their calls.
class Probe : public platform::Component {
    RACER_OBJECT(Probe, platform::Component)

public:
    void Poke() { ++pokes; }
    void Count(int n) { counted.push_back(n); }
    void Say(std::string text) { said.push_back(std::move(text)); }
    void SetSpeed(float v) { speed = v; }
    void SetMood(Mood m) { mood = m; }
    void Follow(platform::SceneObject* object) {
        followed = object;
        followCalls++;
    }
    void OnScene(const platform::Scene& scene, platform::LoadSceneMode mode) {
        sceneNames.push_back(scene.Name());
        modes.push_back(mode);
    }

    bool flag = false;
    int8_t small = 0;
    uint16_t port = 0;
    int32_t count = 0;
    // Needs its 64 bits: the writer tests store -9000000000 here, far below the int32_t minimum.
    int64_t big = 0;
    uint64_t huge = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    platform::Vec2 v2;
    platform::Vec3 v3;
    platform::Vec4 v4;
    platform::Quat turn;
    platform::Color tint;
    Mood mood = Mood::Calm;
    platform::Ref<ZentroFramework::Events::GameEvent> event;
    platform::Ref<platform::SceneObject> target;
    platform::Ref<Probe> peer;
    platform::Ref<platform::SceneObject> prefab;
    platform::CallbackList<> onPoke;
    platform::CallbackList<int> onCount;
    platform::CallbackList<platform::SceneObject*> onObject;
    std::vector<int> numbers;
    std::vector<Point> points;
    Point point;

    int pokes = 0;
    std::vector<int> counted;
    std::vector<std::string> said;
    platform::SceneObject* followed = nullptr;
    int followCalls = 0;
    std::vector<std::string> sceneNames;
    std::vector<platform::LoadSceneMode> modes;
};

/// A component that content must give a target.
class RequiredProbe : public platform::Component {
    RACER_OBJECT(RequiredProbe, platform::Component)

public:
    platform::Ref<platform::SceneObject> target;
    int note = 0;
};

/// A data asset that records what its fields held when it was enabled.
class AssetProbe : public platform::DataAsset {
    RACER_OBJECT(AssetProbe, platform::DataAsset)

public:
    // Each enable overwrites the snapshot, so it shows the latest one. A loader that enabled the
    // asset before filling its fields would leave valueAtEnable at 0 and hadPartnerAtEnable false.
    void OnEnable() override {
        ++enables;
        valueAtEnable = value;
        hadPartnerAtEnable = static_cast<bool>(partner);
    }
    void Bump() { ++value; }

    int value = 0;
    platform::Ref<AssetProbe> partner;
    platform::Ref<platform::SceneObject> prefab;
    int enables = 0;
    // Differs from the default of value, so -1 means OnEnable never ran, while 0 means it ran on
    // an unset value.
    int valueAtEnable = -1;
    bool hadPartnerAtEnable = false;
};

}  // namespace content_test

RACER_ENUM_NAMES(content_test::Mood, "Calm", "Angry", "Sleepy");
