/*
 * Schedules a named operation on an object: the name and argument check happen immediately, the
 * call itself later from a world timer.
 */
#include "platform/reflect/DelayedInvoke.h"

#include <string>

#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "platform/reflect/TypeInfo.h"

namespace platform::reflect {

bool InvokeAfter(World& world, Object& target, std::string_view operation, double seconds) {
    const OperationInfo* op = target.GetType().FindOperation(operation);
    if (!op || !op->params.empty()) {
        Logger::Instance().Error("Cannot invoke \"" + std::string(operation) + "\" on " + target.GetType().name +
                                     (op ? ": it takes arguments" : ": no such operation"),
                                 &target);
        return false;
    }
    RefBase ref(&target);
    // `op` points into the type's own operation list, so it outlives the target but relies on that
    // list not growing meanwhile.
    world.After(seconds, [ref, op] {
        if (Object* o = ref.GetObject()) op->invoke(*o, {});
    });
    return true;
}

}  // namespace platform::reflect
