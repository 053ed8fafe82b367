#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/SceneObject.h"

namespace platform::content {

/// A loaded template: its detached, never-live object tree and the template-local ids of its objects and components.
struct TemplatePrototype {
    std::string path;  ///< "templates/<path>"
    std::unique_ptr<SceneObject> root;
    std::map<std::string, Object*, std::less<>> ids;
};

}  // namespace platform::content
