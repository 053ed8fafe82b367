#pragma once
#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/ValueTraits.h"

namespace platform::reflect {

/// A non-object argument passed by address (a contact record, a scene): its address and type name.
struct OpaqueArg {
    const void* pointer = nullptr;
    const char* typeName = "";
    bool operator==(const OpaqueArg&) const = default;
};

/// One argument of an invoked operation, or a fixed argument authored on a wired callback.
/// Its alternatives: nothing, the value-type table's types that travel by copy (in table order), an object, a record.
using Value = detail::VariantOf<TypeList<std::monostate>, InValueTypes, TypeList<Object*, OpaqueArg>>::type;

/// The text name of the alternative a value holds, for error messages.
const char* ValueTypeName(const Value& value);

/// Types that travel through `Value` by address rather than by copy declare their name here.
template <class T>
struct OpaqueTypeName;

template <>
struct OpaqueTypeName<Vec4> {
    static constexpr const char* value = "Vector4";
};

/// Converts a C++ argument into a `Value`.
template <class A>
Value ToValue(A&& arg) {
    using D = std::remove_cvref_t<A>;
    if constexpr (kCarriedInValue<D>) {
        return Value(arg);
    } else if constexpr (std::is_enum_v<D>) {
        return Value(Integer(static_cast<int>(arg)));
    } else if constexpr (std::is_integral_v<D>) {
        return Value(Integer(arg));
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
        return Value(const_cast<Object*>(static_cast<const Object*>(arg)));
    } else if constexpr (std::is_base_of_v<Object, D>) {
        return Value(const_cast<Object*>(static_cast<const Object*>(&arg)));
    } else if constexpr (std::is_base_of_v<RefBase, D>) {
        return Value(arg.GetObject());
    } else {
        return Value(OpaqueArg{&arg, OpaqueTypeName<D>::value});
    }
}

}  // namespace platform::reflect
