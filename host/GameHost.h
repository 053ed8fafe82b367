#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/core/World.h"
#include "platform/input/TouchService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/screen/Screen.h"

class PostBatchSender;
namespace ZentroGame::LevelSystem {
class LevelSystem;
}
namespace platform {
class AnimationSystem;
class AudioOutput;
class HapticService;
class PhysicsWorld;
class SettingsStore;
class TweenSystem;
class UiEventSystem;
class VirtualCameraBrain;
namespace analytics {
class AnalyticsQueue;
class AnalyticsService;
class AnalyticsUploader;
}  // namespace analytics
namespace net {
class WebRequestService;
}
namespace content {
class ContentLoader;
class ContentSource;
class SceneManager;
}  // namespace content
}  // namespace platform

/// The game's composition root: one world and the engine services a run needs, as members built in dependency
/// order (each registers itself with the world) and torn down in reverse after the scenes have been unloaded.
/// Headless runs get physics, touch input, tweens, animation and the content loader; windowed runs add the screen,
/// the settings store, the scene manager, UI presses, the audio output and the camera brain. The window and the
/// renderers are device objects the caller opens around the host (see app/WindowedRun.cpp).
class GameHost {
public:
    /// The physics step of every run, the engine's default.
    static constexpr float kFixedDeltaTime = 1.0f / 50.0f;

    enum class Mode { Headless, Windowed };

    struct Options {
        Mode mode = Mode::Headless;
        std::string contentDir;
        /// Read instead of `contentDir` when set (tests hand in content held in memory).
        std::shared_ptr<const platform::content::ContentSource> contentSource;
        uint64_t seed = 1;
        float fixedDeltaTime = kFixedDeltaTime;
        /// Measure the wall-clock time spent in the physics step.
        bool timePhysics = false;
        /// The physics world's settings.
        platform::PhysicsSettings physics;
        /// Opens the settings store; windowed runs always do.
        bool settings = false;
        /// The settings file; unset: $RACER_SETTINGS or the per-user file.
        std::optional<std::string> settingsPath;
        /// Keeps the settings in memory for the run instead of a file (tests).
        bool settingsInMemory = false;
        /// Adds the scene manager to a headless run; windowed runs always have it.
        bool sceneManager = false;
        /// False for a headless run nobody watches (races, benchmarks): work only a picture would show is skipped.
        /// Windowed runs are always drawn.
        bool drawn = true;
        /// Windowed: screen margins kept free of the interface.
        platform::SafeAreaInsets insets;
        /// Windowed: makes the sound device's output; unset or returning null: no sound.
        std::function<std::unique_ptr<platform::AudioOutput>(platform::World&)> audioOutput;
        /// Where analytics events are posted; unset: $RACER_ANALYTICS_URL; empty: they stay queued.
        std::optional<std::string> analyticsUrl;
        /// Wall-clock seconds the host waits at teardown for queued events to go out (0: no wait).
        double analyticsFlushSeconds = 2.0;
    };

    explicit GameHost(const Options& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    [[nodiscard]] platform::World& GetWorld() { return world_; }
    [[nodiscard]] const platform::World& GetWorld() const { return world_; }
    [[nodiscard]] platform::PhysicsWorld& Physics() { return *physics_; }
    [[nodiscard]] platform::TouchService& Touch() { return touch_; }
    [[nodiscard]] platform::TweenSystem& Tweens() { return *tweens_; }
    [[nodiscard]] platform::AnimationSystem& Animation() { return *animation_; }
    [[nodiscard]] platform::content::ContentLoader& Loader() { return *loader_; }
    /// Whether anything draws this world; false skips the purely visual work (idle motion, the poses of joints that
    /// carry only meshes), whose results follow from the time once drawn again (a window attached later).
    void SetDrawn(bool drawn);
    [[nodiscard]] bool Drawn() const { return world_.Drawn(); }
    /// Null unless windowed.
    [[nodiscard]] platform::Screen* GetScreen() { return screen_.get(); }
    /// Null unless windowed or asked for.
    [[nodiscard]] platform::SettingsStore* Settings() { return settings_.get(); }
    /// Null unless windowed or asked for.
    [[nodiscard]] platform::content::SceneManager* Scenes() { return scenes_.get(); }
    /// Null unless windowed.
    [[nodiscard]] platform::UiEventSystem* Ui() { return ui_.get(); }
    /// Null unless windowed with sound.
    [[nodiscard]] platform::AudioOutput* Audio() { return audio_.get(); }
    /// Null unless windowed.
    [[nodiscard]] platform::VirtualCameraBrain* CameraBrain() { return brain_.get(); }
    /// Every run has one: the browser's vibration in web builds, elsewhere a recorder of what would have played.
    [[nodiscard]] platform::HapticService& Haptics() { return *haptics_; }
    /// Every run has one: the analytics SDK the reporter talks to, over the run's queue.
    [[nodiscard]] platform::analytics::AnalyticsService& Analytics() { return *analytics_; }
    /// The durable queue: a file beside a file-backed settings store, else in memory for the run.
    [[nodiscard]] platform::analytics::AnalyticsQueue& AnalyticsEvents() { return *analyticsQueue_; }
    [[nodiscard]] platform::analytics::AnalyticsUploader& AnalyticsUpload() { return *uploader_; }
    /// Lines the person at the terminal must see although the engine's logger may be off: a damaged settings or
    /// analytics file and what was done about it.
    [[nodiscard]] const std::vector<std::string>& Notices() const { return notices_; }
    /// The analytics queue that belongs to the settings file `settingsPath`: "<stem>.analytics<extension>" beside it.
    [[nodiscard]] static std::string AnalyticsQueuePathFor(const std::string& settingsPath);

    /// Loads the main scene "Game" and then the scene "Level<level>" next to it, at their build indices; nothing of a
    /// scene with errors is added. Fails with NotFound for a level the build does not list, ContentInvalid (one
    /// diagnostic per problem, naming file and JSON pointer) for content with errors.
    /// Before loading, the level progression (when the content has one) is moved to that level with `SetLevel`
    /// unless it stands there already, so a resumed position keeps its display counter.
    [[nodiscard]] platform::Status LoadLevel(int level);
    /// Loads "Game" and the level scene of the progression's position: "Level{global index + 1}", or "Level1" when
    /// the build lists fewer scenes. Without a progression in the content, "Level1".
    [[nodiscard]] platform::Status LoadCurrentLevel();
    /// Loads the scene `name` (content scenes/<name>.scene.json) on its own, outside the build's scene list and
    /// without "Game" or a level, leaving the progression untouched. Fails with ContentInvalid (one diagnostic per
    /// problem, naming file and JSON pointer) for a missing or broken scene.
    [[nodiscard]] platform::Status LoadSceneAlone(const std::string& name);
    /// The run's level progression (content "levels/GameLevelSystem"), loaded on first use; null without one.
    [[nodiscard]] ZentroGame::LevelSystem::LevelSystem* Progression();

    /// Wall-clock seconds spent inside the physics step so far (0 unless timed).
    [[nodiscard]] double PhysicsSeconds() const;

    /// Content path of the level progression asset.
    static constexpr const char* kProgressionAsset = "levels/GameLevelSystem";

private:
    class StepProbe;
    [[nodiscard]] platform::Status LoadScenes(int level);
    /// Gives queued analytics events up to the flush time to be acknowledged; stops at the first failure.
    void FlushAnalytics();

    // Filled while the members below are built, so it comes first.
    std::vector<std::string> notices_;
    // Construction order is the order systems run in; destruction runs it backwards.
    platform::World world_;
    std::unique_ptr<StepProbe> probeBefore_;
    std::unique_ptr<platform::PhysicsWorld> physics_;
    std::unique_ptr<StepProbe> probeAfter_;
    platform::TouchService touch_;
    std::unique_ptr<platform::TweenSystem> tweens_;
    std::unique_ptr<platform::AnimationSystem> animation_;
    std::unique_ptr<platform::content::ContentLoader> loader_;
    std::unique_ptr<platform::Screen> screen_;
    platform::ServiceRegistration screenService_;
    std::unique_ptr<platform::SettingsStore> settings_;
    platform::ServiceRegistration settingsService_;
    std::unique_ptr<platform::HapticService> haptics_;
    platform::ServiceRegistration hapticsService_;
    // Analytics: requests advance at the start of each frame, the uploader sends after the game's systems ran.
    std::unique_ptr<platform::net::WebRequestService> web_;
    platform::SystemRegistration webInLoop_;
    std::unique_ptr<PostBatchSender> postSender_;  // batches go out as the framework's Post operations
    std::unique_ptr<platform::analytics::AnalyticsQueue> analyticsQueue_;
    std::unique_ptr<platform::analytics::AnalyticsService> analytics_;
    platform::ServiceRegistration analyticsService_;
    std::unique_ptr<platform::analytics::AnalyticsUploader> uploader_;
    platform::SystemRegistration uploaderInLoop_;
    std::unique_ptr<platform::content::SceneManager> scenes_;
    // Presentation runs after the game's systems: UI presses, sound, and last the camera brain.
    std::unique_ptr<platform::UiEventSystem> ui_;
    std::unique_ptr<platform::AudioOutput> audio_;
    std::unique_ptr<platform::VirtualCameraBrain> brain_;
    double analyticsFlushSeconds_ = 0;
    double physicsSeconds_ = 0;
    std::chrono::steady_clock::time_point stepStart_;
};
