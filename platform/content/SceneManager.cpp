/*
 * Runs scene loads and unloads, either at once or from a queue that a frame callback drains. A
 * request becomes a SceneOperation; if it cannot run yet, it waits with the first frame count at
 * which it may. Step takes due requests in order, and Run picks the routine for the kind of
 * change. Successful loads notify the listeners first and complete the operation last. The busy
 * depth ties this together: while it is above zero, a new Single load is queued instead of tearing
 * down scenes under running code.
 */
#include "platform/content/SceneManager.h"

#include <algorithm>

#include "platform/content/ContentPaths.h"
#include "platform/log/Logger.h"

namespace platform::content {

namespace {

// Lowering the depth in the destructor restores it even if a load or listener throws. A depth left
// above zero would make later Single loads wait for a step when they could run at once.
struct BusyScope {
    int& depth;
    explicit BusyScope(int& d) : depth(d) { ++depth; }
    ~BusyScope() { --depth; }
};

}  // namespace

SceneManager::SceneManager(World& world, ContentLoader& loader) : world_(world), loader_(loader) {}

int SceneManager::SceneCountInBuildSettings() const { return static_cast<int>(loader_.Project().Scenes().size()); }

std::string SceneManager::SceneNameAt(int buildIndex) const {
    const auto& scenes = loader_.Project().Scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return {};
    return scenes[static_cast<size_t>(buildIndex)];
}

int SceneManager::BuildIndexOf(std::string_view name) const { return loader_.Project().BuildIndexOf(name); }

std::shared_ptr<SceneOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto operation = std::make_shared<SceneOperation>(std::string(name), mode, false);
    const int buildIndex = BuildIndexOf(name);
    if (buildIndex < 0) {
        ContentErrors errors{{loader_.Source().DisplayName(std::string(kProjectFile)), "/scenes",
                              "scene \"" + std::string(name) + "\" is not in the build's scene list"}};
        Report(errors);
        operation->Complete(std::move(errors));
        return operation;
    }
    const int64_t frame = world_.Time().frameCount;
    if (mode == LoadSceneMode::Single) {
        if (!world_.InFrame() && busy_ == 0) {
            RunSingle(*operation, buildIndex);
            return operation;
        }
        // Never inside the caller's stack: the caller may belong to a scene that is about to go.
        pending_.push_back({operation, busy_ > 0 ? frame + 1 : frame, buildIndex, nullptr});
        return operation;
    }
    pending_.push_back({operation, frame + 1, buildIndex, nullptr});
    return operation;
}

std::shared_ptr<SceneOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        auto operation = std::make_shared<SceneOperation>("#" + std::to_string(buildIndex), mode, false);
        ContentErrors errors{{loader_.Source().DisplayName(std::string(kProjectFile)), "/scenes",
                              "no scene at build index " + std::to_string(buildIndex) + " (the build has " +
                                  std::to_string(SceneCountInBuildSettings()) + ")"}};
        Report(errors);
        operation->Complete(std::move(errors));
        return operation;
    }
    // Going through the name overload gives both forms the same timing rules.
    return LoadScene(name, mode);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    Scene* target = GetSceneByBuildIndex(buildIndex);
    auto operation = std::make_shared<SceneOperation>(target ? target->Name() : SceneNameAt(buildIndex),
                                                      LoadSceneMode::Additive, true);
    if (!target) {
        operation->Complete({{"scene manager", "", "no loaded scene at build index " + std::to_string(buildIndex)}});
        return operation;
    }
    // The target is fixed now, but it can be unloaded before the step, so RunUnload checks it
    // again.
    pending_.push_back({operation, world_.Time().frameCount + 1, buildIndex, target});
    return operation;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const { return world_.FindScene(name); }

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (Scene* scene : world_.Scenes())
        if (scene->BuildIndex() == buildIndex) return scene;
    return nullptr;
}

std::vector<SceneObject*> SceneManager::GetRootObjects(const Scene& scene) {
    std::vector<SceneObject*> out;
    for (const auto& root : scene.RootObjects()) out.push_back(root.get());
    return out;
}

rx::Subscription SceneManager::AddSceneLoadedListener(SceneLoadedListener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    std::weak_ptr<SceneManager*> lifetime = lifetime_;
    // Removal goes by id because std::function objects cannot be compared with each other.
    return rx::Subscription([lifetime, id] {
        if (auto manager = lifetime.lock()) (*manager)->RemoveSceneLoadedListener(id);
    });
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void SceneManager::Step() {
    const int64_t frame = world_.Time().frameCount;
    // Only the front is tested, which keeps requests in the order they were made: one that is
    // ready still waits behind one due next frame.
    while (!pending_.empty() && pending_.front().readyFrame <= frame) {
        // The copy shares ownership of the operation, so it survives even if the caller dropped
        // its handle. Popping before the run takes it out of PendingCount.
        Pending next = pending_.front();
        pending_.pop_front();
        Run(next);
    }
}

void SceneManager::Run(const Pending& pending) {
    SceneOperation& operation = *pending.operation;
    // Unloads must be tested first, since they carry the Additive mode and would otherwise be run
    // as loads.
    if (operation.IsUnload()) RunUnload(operation, pending.unloadTarget);
    else if (operation.Mode() == LoadSceneMode::Single) RunSingle(operation, pending.buildIndex);
    else RunAdditive(operation, pending.buildIndex);
}

void SceneManager::RunSingle(SceneOperation& operation, int buildIndex) {
    ContentErrors errors;
    Scene* scene = nullptr;
    {
        BusyScope busy(busy_);
        // Preparation comes before any unloading, so a scene with content errors leaves the
        // current scenes in place.
        auto prepared = loader_.PrepareScene(operation.SceneName(), errors);
        if (prepared) {
            // The old scenes go before the new one wakes; data assets are not part of any scene and stay.
            for (Scene* old : world_.Scenes()) world_.UnloadScene(*old);
            scene = &loader_.Commit(std::move(prepared), buildIndex);
        }
    }
    if (!scene) {
        Report(errors);
        operation.Complete(std::move(errors));
        return;
    }
    // Listeners run before completion, so during the notification IsDone is still false on this
    // operation.
    Notify(*scene, LoadSceneMode::Single);
    operation.Complete({});
}

void SceneManager::RunAdditive(SceneOperation& operation, int buildIndex) {
    ContentErrors errors;
    Scene* scene = nullptr;
    {
        BusyScope busy(busy_);
        if (Scene* loaded = loader_.LoadScene(operation.SceneName(), buildIndex, errors)) scene = loaded;
    }
    // The busy scope has ended by now, so completion callbacks do not run under this load's depth.
    if (!scene) {
        Report(errors);
        operation.Complete(std::move(errors));
        return;
    }
    Notify(*scene, LoadSceneMode::Additive);
    operation.Complete({});
}

void SceneManager::RunUnload(SceneOperation& operation, Scene* target) {
    // An earlier request, such as a Single load ahead in the queue, may have removed the scene;
    // the pointer must not be dereferenced before this check.
    if (!IsLoadedScene(target)) {
        operation.Complete({{"scene manager", "", "scene \"" + operation.SceneName() + "\" was unloaded already"}});
        return;
    }
    {
        BusyScope busy(busy_);
        world_.UnloadScene(*target);
    }
    operation.Complete({});
}

void SceneManager::Notify(Scene& scene, LoadSceneMode mode) {
    BusyScope busy(busy_);
    // Listeners may subscribe or dispose while being called, which would invalidate iteration over
    // the live list. One added now first hears of the next load.
    auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) {
        const bool stillSubscribed =
            std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& l) { return l.first == id; });
        // Checked before each call, because an earlier listener may have disposed this one or
        // caused the scene to be unloaded.
        if (!stillSubscribed || !IsLoadedScene(&scene)) continue;
        listener(scene, mode);
    }
}

// Compares addresses without reading through the pointer, so it can be asked about a scene that
// may be gone; null counts as not loaded.
bool SceneManager::IsLoadedScene(const Scene* scene) const {
    if (!scene) return false;
    for (Scene* s : world_.Scenes())
        if (s == scene) return true;
    return false;
}

void SceneManager::Report(const ContentErrors& errors) {
    for (const auto& e : errors) Logger::Instance().Error(e.ToString());
}

}  // namespace platform::content
