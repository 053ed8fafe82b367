#pragma once
// The one table of plain value types: every type an authored field, a content file and a callback argument know by
// value. The registry's kinds, the run-time `Value`, and the content reader's and writer's switches are generated
// from it, so adding a value type is one line here plus its JSON form in the content module.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/Math.h"

namespace platform::reflect {

/// An integer argument of any width, kept whole: its value as a signed 64-bit number, or as an unsigned one for
/// values above the signed range (an unsigned 64-bit payload), so 64-bit payloads arrive unchanged.
struct Integer {
    int64_t bits = 0;
    bool aboveSigned = false;  ///< `bits` holds an unsigned value above INT64_MAX

    constexpr Integer() = default;
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) constexpr Integer(
        I value)  // NOLINT: arguments convert implicitly, as the old `int` did
        : bits(static_cast<int64_t>(value)),
          aboveSigned(std::is_unsigned_v<I> && sizeof(I) == 8 && static_cast<uint64_t>(value) > uint64_t(INT64_MAX)) {}
    /// The value converted to `I` (wrapping when it does not fit; the content loader refuses such wirings).
    template <class I>
    [[nodiscard]] constexpr I As() const {
        return static_cast<I>(bits);
    }
    [[nodiscard]] constexpr double AsDouble() const {
        return aboveSigned ? static_cast<double>(static_cast<uint64_t>(bits)) : static_cast<double>(bits);
    }
    constexpr bool operator==(const Integer&) const = default;
};

/// How a plain value travels as an operation argument: by copy inside `Value`, or by address as an `OpaqueArg`.
enum class Carried { InValue, ByAddress };

/// X(kind, C++ type, name in messages, how it travels). Order is the order of `Kind` and of `Value`'s alternatives.
/// `Int` stands for every integer width: fields keep their own width, arguments travel whole as `Integer`.
#define RACER_VALUE_TYPES(X)                                                           \
    X(Bool, bool, "bool", ::platform::reflect::Carried::InValue)                       \
    X(Int, ::platform::reflect::Integer, "int", ::platform::reflect::Carried::InValue) \
    X(Float, float, "float", ::platform::reflect::Carried::InValue)                    \
    X(Double, double, "double", ::platform::reflect::Carried::InValue)                 \
    X(String, std::string, "string", ::platform::reflect::Carried::InValue)            \
    X(Vec2, ::platform::Vec2, "vector2", ::platform::reflect::Carried::InValue)        \
    X(Vec3, ::platform::Vec3, "vector3", ::platform::reflect::Carried::InValue)        \
    X(Vec4, ::platform::Vec4, "vector4", ::platform::reflect::Carried::ByAddress)      \
    X(Quat, ::platform::Quat, "quaternion", ::platform::reflect::Carried::InValue)     \
    X(Color, ::platform::Color, "colour", ::platform::reflect::Carried::InValue)       \
    X(Color32, ::platform::Color32, "colour32", ::platform::reflect::Carried::InValue)

template <class... T>
struct TypeList {};

namespace detail {

template <class List, class T, bool keep>
struct AppendIf;
template <class... Ts, class T>
struct AppendIf<TypeList<Ts...>, T, true> {
    using type = TypeList<Ts..., T>;
};
template <class... Ts, class T>
struct AppendIf<TypeList<Ts...>, T, false> {
    using type = TypeList<Ts...>;
};

template <class List, class... Rest>
struct CarriedInValue {
    using type = List;
};
template <class List, class T, Carried how, class... Rest>
struct CarriedInValue<List, std::integral_constant<Carried, how>, T, Rest...> {
    using type = typename CarriedInValue<typename AppendIf<List, T, how == Carried::InValue>::type, Rest...>::type;
};

template <class Front, class List, class Back>
struct VariantOf;
template <class... F, class... Ts, class... B>
struct VariantOf<TypeList<F...>, TypeList<Ts...>, TypeList<B...>> {
    using type = std::variant<F..., Ts..., B...>;
};

}  // namespace detail

#define RACER_VALUE_TYPE_PAIR(kind, Type, name, how) , std::integral_constant<::platform::reflect::Carried, how>, Type
/// The plain value types that travel inside `Value`, in table order.
using InValueTypes = typename detail::CarriedInValue<TypeList<> RACER_VALUE_TYPES(RACER_VALUE_TYPE_PAIR)>::type;
#undef RACER_VALUE_TYPE_PAIR

/// True for the table's types that travel inside `Value` (plain integers convert to `Integer` first).
template <class T>
constexpr bool kCarriedInValue =
#define RACER_VALUE_TYPE_IN_VALUE(kind, Type, name, how) (std::is_same_v<T, Type> && how == Carried::InValue) ||
    RACER_VALUE_TYPES(RACER_VALUE_TYPE_IN_VALUE) false;
#undef RACER_VALUE_TYPE_IN_VALUE

}  // namespace platform::reflect
