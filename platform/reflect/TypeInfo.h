#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/Value.h"

namespace platform::reflect {

class TypeInfo;
class CallbackListBase;

/// What a field holds; decides how content sets and validates it.
enum class Kind {
    Bool,
    Int,  ///< any integer width; see SlotInfo::intBytes and intSigned
    Float, Double, String, Vec2, Vec3, Vec4, Quat, Color,
    Enum,          ///< stored as the enum's int, authored by name
    Ref,           ///< `Ref<T>` to an object of `refType`
    CallbackList,  ///< a `CallbackList<...>` of wired operations
    List,          ///< `std::vector<element>`
    Struct,        ///< a plain struct registered with RACER_STRUCT
    Void,
    Opaque,        ///< a non-object argument passed by address; named by `OpaqueTypeName`
};

const char* KindName(Kind kind);

using TypeGetter = const TypeInfo& (*)();

/// Describes what one field or list element holds.
struct SlotInfo {
    Kind kind = Kind::Void;
    uint8_t intBytes = 4;   ///< Int: storage size in bytes (1, 2, 4 or 8)
    bool intSigned = true;  ///< Int: whether negative values fit
    TypeGetter refType = nullptr;     ///< Ref: the referenced type; Struct: the struct's type
    std::vector<std::string> enumNames;  ///< Enum: value i is named enumNames[i]
    std::vector<Kind> callbackArgs;   ///< CallbackList: the argument kinds it is invoked with
    std::vector<SlotInfo> callbackParams;  ///< CallbackList: the full argument slots it is invoked with
    const char* opaqueName = nullptr;     ///< Opaque: the `OpaqueTypeName` of the argument type
    std::shared_ptr<SlotInfo> element;  ///< List: the element slot
    // List access; `list` is the address of the std::vector.
    std::function<size_t(const void* list)> listSize;
    std::function<void(void* list, size_t n)> listResize;
    std::function<void*(void* list, size_t i)> listAt;
};

/// One authored field of a registered type.
struct FieldInfo {
    std::string name;
    SlotInfo slot;
    /// Address of the field inside an instance (an `Object*` for object types, the struct itself otherwise).
    std::function<void*(void* instance)> address;
};

/// One operation that content can wire a callback to, or call by name.
struct OperationInfo {
    std::string name;
    std::vector<SlotInfo> params;
    std::function<void(Object& target, std::span<const Value> args)> invoke;
};

/// Runtime description of a class: its base, factory, fields and operations, declared once next to the class.
class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    bool isStruct = false;
    bool isAbstract = false;
    std::function<std::unique_ptr<Object>()> create;   ///< objects only; null for abstract types
    std::function<void*()> createStruct;               ///< structs only, for tests and tools
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    /// True when this type is `other` or derives from it.
    [[nodiscard]] bool IsA(const TypeInfo& other) const;
    /// Looks the field up here and in the bases; null when absent.
    [[nodiscard]] const FieldInfo* FindField(std::string_view fieldName) const;
    [[nodiscard]] const OperationInfo* FindOperation(std::string_view opName) const;
    /// Every field, the bases' first, in declared order.
    [[nodiscard]] std::vector<const FieldInfo*> AllFields() const;
};

/// The one registry of object, component, asset and struct types, filled by static initialisers.
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
    [[nodiscard]] std::vector<const TypeInfo*> All() const;
    TypeInfo& Add(std::string name);

    template <class C>
    const TypeInfo& Define(std::string name);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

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
template <class T>
concept HasStaticType = requires { T::StaticType(); };
template <class T>
concept IsCallbackList = std::is_base_of_v<CallbackListBase, T>;

/// Enum types name their values by specialising this.
template <class E>
struct EnumNames;

template <class T>
SlotInfo MakeSlot();

template <class T>
TypeGetter StaticTypeGetter() {
    return +[]() -> const TypeInfo& { return T::StaticType(); };
}

/// Argument kinds accepted by operations: scalars, strings, vectors, objects by pointer or reference.
template <class A>
SlotInfo MakeParamSlot() {
    using D = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<A>>>;
    if constexpr (std::is_base_of_v<Object, D>) {
        SlotInfo s;
        s.kind = Kind::Ref;
        s.refType = StaticTypeGetter<D>();
        return s;
    } else {
        return MakeSlot<std::remove_cvref_t<A>>();
    }
}

/// Reads argument `A` out of a value; returns false when it holds something else.
template <class A>
bool FromValue(const Value& v, std::remove_cvref_t<A>& out);

template <class A>
struct ArgHolder {
    using D = std::remove_cvref_t<A>;
    static constexpr bool isObjectPtr = std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>;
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
            if (*o && !(*o)->GetType().IsA(T::StaticType())) return false;
            storage = *o ? static_cast<T*>(*o) : nullptr;
            return isObjectPtr || storage != nullptr;
        } else if constexpr ((std::is_integral_v<D> && !std::is_same_v<D, bool>) || std::is_enum_v<D>) {
            if (auto* i = std::get_if<int>(&v)) { storage = static_cast<D>(*i); return true; }
            return false;
        } else if constexpr (std::is_same_v<D, float>) {
            if (auto* f = std::get_if<float>(&v)) { storage = *f; return true; }
            if (auto* i = std::get_if<int>(&v)) { storage = static_cast<float>(*i); return true; }
            return false;
        } else if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, std::string> || std::is_same_v<D, Vec2> ||
                             std::is_same_v<D, Vec3> || std::is_same_v<D, Quat> || std::is_same_v<D, Color> ||
                             std::is_same_v<D, double>) {
            if (auto* p = std::get_if<D>(&v)) { storage = *p; return true; }
            return false;
        } else if constexpr (IsRef<D>::value) {
            using T = typename IsRef<D>::Target;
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
                if (std::string_view(p->typeName) != OpaqueTypeName<D>::value) return false;
                storage = static_cast<const D*>(p->pointer);
                return true;
            }
            return false;
        }
    }
    using Storage = std::conditional_t<isObjectPtr || isObjectRef, std::remove_cv_t<std::remove_pointer_t<D>>*,
                                       std::conditional_t<std::is_arithmetic_v<D> || std::is_enum_v<D> ||
                                                              std::is_same_v<D, std::string> || std::is_same_v<D, Vec2> ||
                                                              std::is_same_v<D, Vec3> || std::is_same_v<D, Quat> ||
                                                              std::is_same_v<D, Color> || IsRef<D>::value,
                                                          D, const D*>>;
    static decltype(auto) Pass(Storage& s) {
        if constexpr (isObjectRef) return static_cast<A>(*s);
        else if constexpr (isObjectPtr) return static_cast<A>(s);
        else if constexpr (std::is_pointer_v<Storage> && !isObjectPtr) return static_cast<A>(*s);
        else return static_cast<A>(s);
    }
};

/// Declares fields and operations of class `C`; used inside `C::DescribeType`.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Declares an authored field; its kind follows from the member's type.
    template <class M, class B>
        requires std::is_base_of_v<B, C>
    TypeBuilder& Field(std::string name, M B::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.slot = MakeSlot<M>();
        if constexpr (std::is_base_of_v<Object, C>) {
            f.address = [member](void* instance) -> void* {
                return &(static_cast<C*>(static_cast<Object*>(instance))->*member);
            };
        } else {
            f.address = [member](void* instance) -> void* { return &(static_cast<C*>(instance)->*member); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// Declares an operation that content may call; arguments are scalars, strings, vectors or objects.
    template <class R, class B, class... A>
        requires std::is_base_of_v<B, C>
    TypeBuilder& Operation(std::string name, R (B::*fn)(A...)) {
        return AddOperation<A...>(std::move(name), [fn](C& c, auto&&... a) { (c.*fn)(std::forward<decltype(a)>(a)...); });
    }
    template <class R, class B, class... A>
        requires std::is_base_of_v<B, C>
    TypeBuilder& Operation(std::string name, R (B::*fn)(A...) const) {
        return AddOperation<A...>(std::move(name), [fn](C& c, auto&&... a) { (c.*fn)(std::forward<decltype(a)>(a)...); });
    }

private:
    template <class... A, class F>
    TypeBuilder& AddOperation(std::string name, F call) {
        OperationInfo op;
        op.name = std::move(name);
        (op.params.push_back(MakeParamSlot<A>()), ...);
        op.invoke = [call](Object& target, std::span<const Value> args) {
            if (args.size() != sizeof...(A)) return;
            Invoke<A...>(static_cast<C&>(target), args, call, std::index_sequence_for<A...>{});
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }
    template <class... A, class F, size_t... I>
    static void Invoke(C& target, [[maybe_unused]] std::span<const Value> args, F& call, std::index_sequence<I...>) {
        std::tuple<typename ArgHolder<A>::Storage...> storage{};
        bool ok = (ArgHolder<A>::Extract(args[I], std::get<I>(storage)) && ... && true);
        if (!ok) return;
        call(target, ArgHolder<A>::Pass(std::get<I>(storage))...);
    }

    TypeInfo& info_;
};

template <class T>
SlotInfo MakeSlot() {
    SlotInfo s;
    if constexpr (std::is_same_v<T, bool>) s.kind = Kind::Bool;
    else if constexpr (std::is_integral_v<T>) {
        s.kind = Kind::Int;
        s.intBytes = sizeof(T);
        s.intSigned = std::is_signed_v<T>;
    }
    else if constexpr (std::is_same_v<T, float>) s.kind = Kind::Float;
    else if constexpr (std::is_same_v<T, double>) s.kind = Kind::Double;
    else if constexpr (std::is_same_v<T, std::string>) s.kind = Kind::String;
    else if constexpr (std::is_same_v<T, Vec2>) s.kind = Kind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>) s.kind = Kind::Vec3;
    else if constexpr (std::is_same_v<T, Vec4>) s.kind = Kind::Vec4;
    else if constexpr (std::is_same_v<T, Quat>) s.kind = Kind::Quat;
    else if constexpr (std::is_same_v<T, Color>) s.kind = Kind::Color;
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int32_t), "enum fields are stored as 32-bit ints");
        s.kind = Kind::Enum;
        s.enumNames = EnumNames<T>::Get();
    } else if constexpr (IsRef<T>::value) {
        s.kind = Kind::Ref;
        s.refType = StaticTypeGetter<typename IsRef<T>::Target>();
    } else if constexpr (IsCallbackList<T>) {
        s.kind = Kind::CallbackList;
        s.callbackArgs = T::ArgKinds();
        s.callbackParams = T::ArgSlots();
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        s.kind = Kind::List;
        s.element = std::make_shared<SlotInfo>(MakeSlot<E>());
        s.listSize = [](const void* list) { return static_cast<const T*>(list)->size(); };
        s.listResize = [](void* list, size_t n) { static_cast<T*>(list)->resize(n); };
        s.listAt = [](void* list, size_t i) -> void* { return &(*static_cast<T*>(list))[i]; };
    } else if constexpr (HasStaticType<T>) {
        s.kind = Kind::Struct;
        s.refType = StaticTypeGetter<T>();
    } else if constexpr (requires { OpaqueTypeName<T>::value; }) {
        s.kind = Kind::Opaque;
        s.opaqueName = OpaqueTypeName<T>::value;
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
    return s;
}

template <class C>
const TypeInfo& TypeRegistry::Define(std::string name) {
    TypeInfo& info = Add(std::move(name));
    if constexpr (!std::is_void_v<typename C::Super>) info.base = &C::Super::StaticType();
    if constexpr (std::is_base_of_v<Object, C>) {
        info.isAbstract = std::is_abstract_v<C>;
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
            info.create = [] { return std::unique_ptr<Object>(std::make_unique<C>()); };
    } else {
        info.isStruct = true;
        if constexpr (std::is_default_constructible_v<C>) info.createStruct = [] { return static_cast<void*>(new C()); };
    }
    TypeBuilder<C> builder(info);
    C::DescribeType(builder);
    return info;
}

}  // namespace platform::reflect

#define RACER_CONCAT_INNER(a, b) a##b
#define RACER_CONCAT(a, b) RACER_CONCAT_INNER(a, b)

/// Inside a class deriving from an engine object: declares its registered type. `Base` is its engine base.
#define RACER_OBJECT(Class, Base)                                                            \
public:                                                                                      \
    using Super = Base;                                                                      \
    static const ::platform::reflect::TypeInfo& StaticType();                                \
    const ::platform::reflect::TypeInfo& GetType() const override { return StaticType(); }  \
    static void DescribeType(::platform::reflect::TypeBuilder<Class>& type);                 \
                                                                                             \
private:

/// Inside a plain struct that content fills (a list entry, a record).
#define RACER_STRUCT(Class)                                                  \
public:                                                                      \
    using Super = void;                                                      \
    static const ::platform::reflect::TypeInfo& StaticType();                \
    static void DescribeType(::platform::reflect::TypeBuilder<Class>& type);

/// In one .cpp at namespace scope: registers the type under `NameString` and opens its description body,
/// which declares fields and operations on `type`.
#define RACER_DEFINE_TYPE(Class, NameString)                                                           \
    const ::platform::reflect::TypeInfo& Class::StaticType() {                                        \
        static const ::platform::reflect::TypeInfo& info =                                            \
            ::platform::reflect::TypeRegistry::Instance().Define<Class>(NameString);                  \
        return info;                                                                                  \
    }                                                                                                 \
    [[maybe_unused]] static const bool RACER_CONCAT(racerTypeRegistered_, __LINE__) = (Class::StaticType(), true); \
    void Class::DescribeType([[maybe_unused]] ::platform::reflect::TypeBuilder<Class>& type)
