#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentLoader.h"
#include "platform/content/SceneOperation.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace platform::content {

/// Loads and unloads the build's scenes (the list in project.json; a scene's build index is its position there).
/// Single mode replaces every loaded scene (data assets stay, with their state); it happens at once when asked
/// outside the frame loop, else at the scene manager's next step (a frame callback), never inside the caller. Additive
/// loads and unloads are asynchronous: they complete on a later frame than the request. Every completed load raises the
/// scene-loaded notification with the scene and the mode. A load with content errors changes nothing and
/// reports the errors through its operation and the logger. Registers itself as the world's SceneManager service;
/// the world and the loader must outlive it.
class SceneManager {
public:
    using SceneLoadedListener = std::function<void(Scene&, LoadSceneMode)>;

    SceneManager(World& world, ContentLoader& loader);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    [[nodiscard]] int SceneCountInBuildSettings() const;
    /// The scene name at a build index, or empty when out of range.
    [[nodiscard]] std::string SceneNameAt(int buildIndex) const;
    /// The build index of a scene name, or -1.
    [[nodiscard]] int BuildIndexOf(std::string_view name) const;

    /// Loads a scene of the build by name; see the class comment for the modes.
    std::shared_ptr<SceneOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads the first loaded scene at `buildIndex` on a later frame; fails at once when none is loaded.
    std::shared_ptr<SceneOperation> UnloadSceneAsync(int buildIndex);

    /// The first loaded scene with this name, or null.
    [[nodiscard]] Scene* GetSceneByName(std::string_view name) const;
    [[nodiscard]] Scene* GetSceneByBuildIndex(int buildIndex) const;
    [[nodiscard]] bool IsSceneLoaded(std::string_view name) const { return GetSceneByName(name) != nullptr; }
    /// A scene's root objects in the scene's order.
    [[nodiscard]] static std::vector<SceneObject*> GetRootObjects(const Scene& scene);

    /// Subscribes to completed loads until disposed; the listener may dispose itself while notified.
    [[nodiscard]] rx::Subscription AddSceneLoadedListener(SceneLoadedListener listener);

    /// Operations requested and not completed yet.
    [[nodiscard]] size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        std::shared_ptr<SceneOperation> operation;
        int64_t readyFrame;  ///< the first frame (by count) at whose step it may run
        int buildIndex;
        Scene* unloadTarget;  ///< unloads only
    };

    void Step();
    void Run(const Pending& pending);
    void RunSingle(SceneOperation& operation, int buildIndex);
    void RunAdditive(SceneOperation& operation, int buildIndex);
    void RunUnload(SceneOperation& operation, Scene* target);
    void Notify(Scene& scene, LoadSceneMode mode);
    bool IsLoadedScene(const Scene* scene) const;
    static void Report(const ContentErrors& errors);

    World& world_;
    ContentLoader& loader_;
    std::deque<Pending> pending_;
    void RemoveSceneLoadedListener(int id);
    std::vector<std::pair<int, SceneLoadedListener>> listeners_;
    int nextListenerId_ = 1;
    /// Held weakly by listener subscriptions, which do nothing once the manager is gone.
    std::shared_ptr<SceneManager*> lifetime_ = std::make_shared<SceneManager*>(this);
    /// Depth of loads, commits and notifications in progress: structural changes requested then are deferred.
    int busy_ = 0;
    rx::ScopedSubscription step_ = world_.AddFrameCallback([this] { Step(); });
    ServiceRegistration service_ = world_.RegisterService<SceneManager>(*this);
};

}  // namespace platform::content
