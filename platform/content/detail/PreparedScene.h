#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/content/detail/LoadSession.h"
#include "platform/core/SceneObject.h"

namespace platform::content {

/// A scene file read completely and free of errors, not yet in the world: its root objects in file order and the
/// assets and templates it brought along. ContentLoader::Commit makes it live.
struct PreparedScene {
    std::string name;
    std::unique_ptr<LoadSession> session;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace platform::content
