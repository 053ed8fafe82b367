/*
 * Reads the other object's tag, falling back to a static string so the returned reference stays
 * valid.
 */
#include "platform/physics/Collision.h"

namespace platform {

const std::string& Collision::Tag() const {
    static const std::string empty;
    return sceneObject ? sceneObject->Tag() : empty;
}

}  // namespace platform
