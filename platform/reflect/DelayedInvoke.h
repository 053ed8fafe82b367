#pragma once
#include <string_view>

#include "platform/core/Object.h"

namespace platform {
class World;
}

namespace platform::reflect {

/// Calls the parameterless operation `operation` of `target`'s registered type `seconds` later, on the world's
/// timers (even a zero delay waits for the timer). The call is skipped if the target is freed by then.
/// Returns false, logging an error, when the type has no such operation or it takes arguments.
bool InvokeAfter(World& world, Object& target, std::string_view operation, double seconds);

}  // namespace platform::reflect
