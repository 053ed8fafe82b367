/*
 * Turns a failed condition into a warning that appears once per object and check site; a condition
 * that holds returns before the site's lock is touched.
 */
#include "platform/log/Require.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/log/Logger.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

bool RequireSite::FirstReport(const Object& object) {
    std::lock_guard<std::mutex> lock(mutex_);
    // insert reports whether the id was new, so the test and the record are one step under the
    // lock.
    return reported_.insert(object.InstanceId()).second;
}

bool Check(const Object& component, bool condition, std::string_view what, RequireSite& site) {
    if (condition) return true;
    if (site.FirstReport(component)) {
        // A component is known by its scene object's name.
        const auto* asComponent = dynamic_cast<const Component*>(&component);
        const std::string& name = asComponent ? asComponent->Owner().Name() : component.Name();
        Logger::Instance().Warning("[" + component.GetType().name + "] " + name + ": " + std::string(what));
    }
    return false;
}

}  // namespace platform
