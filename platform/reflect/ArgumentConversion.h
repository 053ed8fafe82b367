/*
 * Works in two steps chosen at compile time from the parameter type with const and reference
 * stripped. Extract checks which alternative the Value holds and fills a Storage slot, returning
 * false on a mismatch; Pass then turns that slot into the parameter type. Pass may dereference the
 * slot, so it must only follow an Extract that returned true.
 */
#pragma once
// Conversions between operation arguments and `Value`: what an invoked operation or a variable set by content reads.
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Object.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/reflect/Value.h"
#include "platform/reflect/ValueTraits.h"

namespace platform::reflect {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
/// How an argument of type `A` is taken out of a `Value` (`Extract`) and handed to the operation (`Pass`).
template <class A>
struct ArgHolder {
    using D = std::remove_cvref_t<A>;
    static constexpr bool isObjectPtr =
        std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>;
    // A reference parameter has no way to be null, so Extract refuses null for it, while a pointer
    // parameter accepts it.
    static constexpr bool isObjectRef = !std::is_pointer_v<D> && std::is_base_of_v<Object, D>;
    static bool Extract(const Value& v, auto& storage) {
        if constexpr (isObjectPtr || isObjectRef) {
            using T = std::remove_cv_t<std::remove_pointer_t<D>>;
            if (std::holds_alternative<std::monostate>(v)) {
                storage = nullptr;
                return !isObjectRef;
            }
            auto* o = std::get_if<Object*>(&v);
            if (!o) return false;
            // The run-time type is checked first because the static_cast below checks nothing; a
            // subclass of T passes, an unrelated object is refused.
            if (*o && !(*o)->GetType().IsA(T::StaticType())) return false;
            storage = *o ? static_cast<T*>(*o) : nullptr;
            return isObjectPtr || storage != nullptr;
        } else if constexpr ((std::is_integral_v<D> && !std::is_same_v<D, bool>) || std::is_enum_v<D>) {
            if (auto* i = std::get_if<Integer>(&v)) {
                // The cast keeps only what fits the parameter: 300 sent to a uint8_t arrives as
                // 44.
                storage = static_cast<D>(i->bits);
                return true;
            }
            return false;
        } else if constexpr (std::is_same_v<D, float>) {
            if (auto* f = std::get_if<float>(&v)) {
                storage = *f;
                return true;
            }
            // Integers are accepted for a float parameter, but not the reverse: the integral
            // branch above takes only Integer.
            if (auto* i = std::get_if<Integer>(&v)) {
                storage = static_cast<float>(i->AsDouble());
                return true;
            }
            return false;
        } else if constexpr (kCarriedInValue<D>) {
            // Needs exactly this alternative, with no conversion from the others.
            if (auto* p = std::get_if<D>(&v)) {
                storage = *p;
                return true;
            }
            return false;
        } else if constexpr (IsRef<D>::value) {
            using T = typename IsRef<D>::Target;
            // An empty value becomes an empty Ref, and so does a null object pointer below.
            if (std::holds_alternative<std::monostate>(v)) {
                storage = D();
                return true;
            }
            auto* o = std::get_if<Object*>(&v);
            if (!o) return false;
            if (*o && !(*o)->GetType().IsA(T::StaticType())) return false;
            storage = D(*o ? static_cast<T*>(*o) : nullptr);
            return true;
        } else {
            if (auto* p = std::get_if<OpaqueArg>(&v)) {
                // Compared as text, so equal names match even when stored at different addresses.
                if (std::string_view(p->typeName) != OpaqueTypeName<D>::value) return false;
                // Keeps the address, not a copy, so the record must stay alive until the operation
                // has returned.
                storage = static_cast<const D*>(p->pointer);
                return true;
            }
            return false;
        }
    }
    using Storage = std::conditional_t<
        isObjectPtr || isObjectRef, std::remove_cv_t<std::remove_pointer_t<D>>*,
        std::conditional_t<std::is_arithmetic_v<D> || std::is_enum_v<D> || kCarriedInValue<D> || IsRef<D>::value, D,
                           const D*>>;
    static decltype(auto) Pass(Storage& s) {
        if constexpr (isObjectRef) return static_cast<A>(*s);
        else if constexpr (isObjectPtr) return static_cast<A>(s);
        else if constexpr (std::is_pointer_v<Storage> && !isObjectPtr) return static_cast<A>(*s);
        else return static_cast<A>(s);
    }
};

}  // namespace platform::reflect
