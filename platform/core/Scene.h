#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

class World;

/// A loaded scene: a name, its position in the build's scene list, and its ordered root objects.
class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    /// Position in the build's scene list, or -1 for scenes made in code.
    [[nodiscard]] int BuildIndex() const { return buildIndex_; }
    [[nodiscard]] World& GetWorld() const { return world_; }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& RootObjects() const { return roots_; }
    /// Adds a root object; its components wake and enable at once (Start runs before the next frame).
    SceneObject& AddRoot(std::unique_ptr<SceneObject> root);
    SceneObject& CreateRoot(std::string name);
    /// First root with this name, or a path "root/child/...".
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    [[nodiscard]] bool IsLoaded() const { return loaded_; }

private:
    friend class SceneObject;
    friend class World;

    std::unique_ptr<SceneObject> DetachRoot(SceneObject* root);
    void DestroyAll();

    World& world_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

/// The argument of scene-loaded notifications: which scene arrived and how it was loaded.
enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

}  // namespace platform

RACER_ENUM_NAMES(platform::LoadSceneMode, "Single", "Additive");

namespace platform::reflect {
/// Scenes travel through callback lists by address.
template <>
struct OpaqueTypeName<Scene> {
    static constexpr const char* value = "Scene";
};
}  // namespace platform::reflect
