#pragma once
#include <string>

#include "platform/reflect/TypeInfo.h"

namespace platform {

/// A scene named by the author, as a value: what a scene variable holds. Empty names no scene.
struct SceneReference {
    RACER_STRUCT(SceneReference)
    std::string name;
};

}  // namespace platform

namespace platform::reflect {
template <>
struct OpaqueTypeName<SceneReference> {
    static constexpr const char* value = "Scene";
};
}  // namespace platform::reflect
