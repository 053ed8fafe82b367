#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/TouchService.h"

namespace platform {
class AnimationSystem;
class PhysicsWorld;
class TweenSystem;
namespace content {
class ContentLoader;
}
}  // namespace platform

/// One world with the engine services a race needs and nothing that draws: physics, touch input, tweens,
/// animation and the content loader. Scenes are unloaded before the services go, and the services before the world.
class HeadlessGame {
public:
    /// The physics step of every headless run, the engine's default.
    static constexpr float kFixedDeltaTime = 1.0f / 50.0f;

    struct Options {
        std::string contentDir;
        uint64_t seed = 1;
        float fixedDeltaTime = kFixedDeltaTime;
        /// Measure the wall-clock time spent in the physics step.
        bool timePhysics = false;
    };

    explicit HeadlessGame(const Options& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    [[nodiscard]] platform::World& GetWorld() { return world_; }
    [[nodiscard]] const platform::World& GetWorld() const { return world_; }
    [[nodiscard]] platform::TouchService& Touch() { return touch_; }
    [[nodiscard]] platform::content::ContentLoader& Loader() { return *loader_; }

    /// How loading a level went: loaded, a level the build does not list, or content with errors.
    struct LevelLoad {
        enum class Status { Loaded, UnknownLevel, ContentErrors } status = Status::Loaded;
        std::vector<std::string> errors;  ///< one line per problem
        [[nodiscard]] bool Ok() const { return status == Status::Loaded; }
    };
    /// Loads the main scene "Game" and then the scene "Level<level>" next to it, at their build indices; nothing of a
    /// scene with errors is added.
    [[nodiscard]] LevelLoad LoadLevel(int level);

    /// Wall-clock seconds spent inside the physics step so far (0 unless timed).
    [[nodiscard]] double PhysicsSeconds() const;

private:
    class StepProbe;

    platform::World world_;
    platform::TouchService touch_;
    std::unique_ptr<StepProbe> probeBefore_;
    std::unique_ptr<platform::PhysicsWorld> physics_;
    std::unique_ptr<StepProbe> probeAfter_;
    std::unique_ptr<platform::TweenSystem> tweens_;
    std::unique_ptr<platform::AnimationSystem> animation_;
    std::unique_ptr<platform::content::ContentLoader> loader_;
    double physicsSeconds_ = 0;
    std::chrono::steady_clock::time_point stepStart_;
};
