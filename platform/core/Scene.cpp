/*
 * Keeps a scene's ordered root objects and carries them through arrival, lookup, removal and
 * teardown. A root given to AddRoot is stored and attached to the scene first, then activated if
 * its own flag allows it. DetachRoot hands a root back alive, while DestroyAll runs the destroy
 * callbacks of the roots before it frees them.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> root) {
    SceneObject& ref = *root;
    root->parent_ = nullptr;
    root->InvalidatePose();
    ++SceneObject::structureVersion_;
    root->InvalidateActive();
    roots_.push_back(std::move(root));
    ref.AttachToScene(this);
    if (ref.ActiveInHierarchy()) ref.Activate();
    return ref;
}

SceneObject& Scene::CreateRoot(std::string name) { return AddRoot(std::make_unique<SceneObject>(std::move(name))); }

SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // A namesake lacking the rest of the path doesn't end the search: with two roots "a",
        // "a/b" may be found under the second.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& p) { return p.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    ++SceneObject::structureVersion_;
    return out;
}

void Scene::DestroyAll() {
    loaded_ = false;
    // Goes by index, since a callback may append to roots_ and so invalidate iterators.
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->RunDestroyCallbacks();
    roots_.clear();
}

}  // namespace platform
