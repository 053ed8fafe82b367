#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/core/Scene.h"

namespace platform::content {

/// The progress of one scene load or unload requested from the SceneManager.
class SceneOperation {
public:
    using Callback = std::function<void(const SceneOperation&)>;

    SceneOperation(std::string sceneName, LoadSceneMode mode, bool isUnload)
        : sceneName_(std::move(sceneName)), mode_(mode), isUnload_(isUnload) {}

    [[nodiscard]] bool IsDone() const { return done_; }
    /// True once done without errors.
    [[nodiscard]] bool Succeeded() const { return done_ && errors_.empty(); }
    [[nodiscard]] const std::string& SceneName() const { return sceneName_; }
    [[nodiscard]] LoadSceneMode Mode() const { return mode_; }
    [[nodiscard]] bool IsUnload() const { return isUnload_; }
    /// Why the operation failed; empty on success.
    [[nodiscard]] const ContentErrors& Errors() const { return errors_; }
    /// Runs `callback` when the operation completes, or at once if it already has.
    void OnCompleted(Callback callback);

    /// Marks the operation done and runs its completion callbacks; for the scene manager.
    void Complete(ContentErrors errors);

private:
    std::string sceneName_;
    LoadSceneMode mode_;
    bool isUnload_;
    bool done_ = false;
    ContentErrors errors_;
    std::vector<Callback> callbacks_;
};

}  // namespace platform::content
