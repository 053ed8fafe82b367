#include "framework/events/Variables.h"
#include "platform/reflect/TypeBuilder.h"

#include <sstream>
#include <type_traits>

namespace ZentroFramework::Events {

namespace {

// A clamp range whose minimum is above its maximum clamps every value to one end; content must not author it.
template <class T>
std::vector<platform::reflect::InstanceProblem> ClampBoundsProblems(const T& min, const T& max) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>) {
        if (max < min) {
            std::ostringstream text;
            text << "the minimum " << +min << " is above the maximum " << +max;
            return {{"_minClampedValue", text.str()}};
        }
    }
    return {};
}

}  // namespace

RACER_DEFINE_TYPE(ZentroFramework::Events::BaseVariable<>, "BaseVariable") { type.Abstract(); }

// Content writes variables through "SetValue" (the value, clamped or refused as the variable says, then a raise) and
// "SetValueFrom" (another variable of the same type); "Raise" comes from the event base.
#define ZENTRO_DEFINE_VARIABLE(Name, Payload)                                                                      \
    RACER_DEFINE_TYPE(ZentroFramework::Events::Name, #Name) {                                                      \
        type.Field("_value", &Name::_value);                                                                       \
        type.Field("_readOnly", &Name::_readOnly);                                                                 \
        type.Field("_raiseWarning", &Name::_raiseWarning);                                                         \
        type.Field("_isClamped", &Name::_isClamped);                                                               \
        type.Field("_minClampedValue", &Name::_minClampedValue);                                                   \
        type.Field("_maxClampedValue", &Name::_maxClampedValue);                                                   \
        type.Operation("SetValue", static_cast<void (BaseVariable<Payload>::*)(const Payload&)>(&Name::SetValue)); \
        type.Operation("SetValueFrom", &Name::SetValueFrom);                                                       \
        type.Check([](const Name& v) { return ClampBoundsProblems(v._minClampedValue, v._maxClampedValue); });     \
    }

#define ZENTRO_DEFINE_VARIABLE_OF(Prefix, Payload, PayloadName, VariableKind) \
    ZENTRO_DEFINE_VARIABLE(Prefix##Variable, Payload)
ZENTRO_EVENT_PAYLOADS(ZENTRO_DEFINE_VARIABLE_OF)
ZENTRO_VARIABLE_ONLY_PAYLOADS(ZENTRO_DEFINE_VARIABLE_OF)
#undef ZENTRO_DEFINE_VARIABLE_OF
ZENTRO_DEFINE_VARIABLE(TransformVariable, platform::Ref<platform::SceneObject>)

}  // namespace ZentroFramework::Events
