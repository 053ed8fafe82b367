#pragma once
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace platform {

class Object;

/// The objects one check site has already reported, so that a check in a per-frame path logs once per object.
class RequireSite {
public:
    /// True the first time `object` is seen here.
    bool FirstReport(const Object& object);

private:
    std::mutex mutex_;
    std::unordered_set<uint64_t> reported_;
};

/// Returns `condition`; when it is false, logs the warning "[TypeName] objectName: what" the first time `site` sees
/// `component` fail. For code that skips work it cannot do, so that the skip is visible once instead of silent.
bool Check(const Object& component, bool condition, std::string_view what, RequireSite& site);

}  // namespace platform

/// Inside a member function returning void of an engine object: unless `condition` holds, reports `what` once for
/// this object (see platform::Check) and returns.
#define RACER_REQUIRE(condition, what)                                                                 \
    do {                                                                                               \
        static ::platform::RequireSite racerRequireSite;                                               \
        if (!::platform::Check(*this, static_cast<bool>(condition), (what), racerRequireSite)) return; \
    } while (false)
