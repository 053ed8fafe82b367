#pragma once
// The template machinery that describes a class to the registry. Only the .cpp files that define types include it
// (through RACER_DEFINE_TYPE); headers of components include the light TypeInfo.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/reflect/ArgumentConversion.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/reflect/Value.h"
#include "platform/reflect/ValueTraits.h"

namespace platform::reflect {

template <class T>
concept HasStaticType = requires {
    T::StaticType();
};
template <class T>
concept IsCallbackList = std::is_base_of_v<CallbackListBase, T>;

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

/// Declares fields and operations of class `C`; used inside `C::DescribeType`.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Declares an authored field; its kind follows from the member's type.
    template <class M, class B>
    requires std::is_base_of_v<B, C> TypeBuilder& Field(std::string name, M B::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.slot = MakeSlot<M>();
        f.cppType = CppTypeId<M>();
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

    /// Marks the field declared last as one that content defining an instance must set.
    TypeBuilder& Required() {
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }

    /// Marks the type a base only: content cannot create it (its subclasses are the real components or assets),
    /// though code may.
    TypeBuilder& Abstract() {
        info_.isAbstract = true;
        return *this;
    }

    /// Bounds the field declared last, for numbers that size memory or work: a number's value, or a list's length,
    /// must lie in [min, max]; content outside is refused with the file and pointer.
    TypeBuilder& Range(double min, double max) {
        if (!info_.fields.empty()) info_.fields.back().range = FieldRange{min, max};
        return *this;
    }

    /// Declares the string field declared last a file name under content folder `folder` ("audio"): content must
    /// name a file that exists there, and no path out of it.
    TypeBuilder& FileIn(std::string folder) {
        if (!info_.fields.empty()) info_.fields.back().fileFolder = std::move(folder);
        return *this;
    }

    /// A rule across the fields of a filled instance: `rule(const C&)` returns the problems it finds, each naming a
    /// field; the content reader reports them at that field.
    template <class F>
    TypeBuilder& Check(F rule) {
        info_.check = [rule](const void* instance) -> std::vector<InstanceProblem> {
            if constexpr (std::is_base_of_v<Object, C>)
                return rule(*static_cast<const C*>(static_cast<const Object*>(instance)));
            else return rule(*static_cast<const C*>(instance));
        };
        return *this;
    }

    /// Declares an operation that content may call; arguments are scalars, strings, vectors or objects.
    template <class R, class B, class... A>
    requires std::is_base_of_v<B, C> TypeBuilder& Operation(std::string name, R (B::*fn)(A...)) {
        return AddOperation<A...>(std::move(name),
                                  [fn](C& c, auto&&... a) { (c.*fn)(std::forward<decltype(a)>(a)...); });
    }
    template <class R, class B, class... A>
    requires std::is_base_of_v<B, C> TypeBuilder& Operation(std::string name, R (B::*fn)(A...) const) {
        return AddOperation<A...>(std::move(name),
                                  [fn](C& c, auto&&... a) { (c.*fn)(std::forward<decltype(a)>(a)...); });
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
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        s.kind = Kind::Int;
        s.intBytes = sizeof(T);
        s.intSigned = std::is_signed_v<T>;
    }
#define RACER_VALUE_TYPE_SLOT(K, Type, name, how) else if constexpr (std::is_same_v<T, Type>) s.kind = Kind::K;
    RACER_VALUE_TYPES(RACER_VALUE_TYPE_SLOT)
#undef RACER_VALUE_TYPE_SLOT
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int32_t), "enum fields are stored as 32-bit ints");
        s.kind = Kind::Enum;
        s.enumNames = EnumNames<T>::Get();
    }
    else if constexpr (IsRef<T>::value) {
        s.kind = Kind::Ref;
        s.refType = StaticTypeGetter<typename IsRef<T>::Target>();
    }
    else if constexpr (IsCallbackList<T>) {
        s.kind = Kind::CallbackList;
        s.callbackArgs = T::ArgKinds();
        s.callbackParams = T::ArgSlots();
    }
    else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        s.kind = Kind::List;
        s.element = std::make_shared<SlotInfo>(MakeSlot<E>());
        s.listSize = [](const void* list) { return static_cast<const T*>(list)->size(); };
        s.listResize = [](void* list, size_t n) { static_cast<T*>(list)->resize(n); };
        s.listAt = [](void* list, size_t i) -> void* { return &(*static_cast<T*>(list))[i]; };
    }
    else if constexpr (HasStaticType<T>) {
        s.kind = Kind::Struct;
        s.refType = StaticTypeGetter<T>();
    }
    else if constexpr (requires { OpaqueTypeName<T>::value; }) {
        s.kind = Kind::Opaque;
        s.opaqueName = OpaqueTypeName<T>::value;
    }
    else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
    return s;
}

/// True when the base a class names in RACER_OBJECT really is one of its bases; checked when the type is defined.
template <class C>
constexpr bool kDeclaredBaseIsBase = std::is_void_v<typename C::Super> || std::is_base_of_v<typename C::Super, C>;

/// Reports a type name registered twice and stops: content could not tell the two apart.
[[noreturn]] void DuplicateTypeName(const std::string& name);

template <class C>
const TypeInfo& TypeRegistry::Define(std::string name) {
    static_assert(kDeclaredBaseIsBase<C>, "the base named in RACER_OBJECT must be a base class of the registered type");
    Result<TypeInfo*> added = Add(name);
    if (!added) DuplicateTypeName(name);  // static initialisation: there is no caller to return the failure to
    TypeInfo& info = **added;
    if constexpr (!std::is_void_v<typename C::Super>) info.base = &C::Super::StaticType();
    if constexpr (std::is_base_of_v<Object, C>) {
        info.isAbstract = std::is_abstract_v<C>;
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
            info.create = [] { return std::unique_ptr<Object>(std::make_unique<C>()); };
    } else {
        info.isStruct = true;
        if constexpr (std::is_default_constructible_v<C>)
            info.createStruct = [] { return static_cast<void*>(new C()); };
    }
    TypeBuilder<C> builder(info);
    C::DescribeType(builder);
    return info;
}

}  // namespace platform::reflect

/// In one .cpp at namespace scope: registers the type under `NameString` and opens its description body,
/// which declares fields and operations on `type`.
#define RACER_DEFINE_TYPE(Class, NameString)                                                                          \
    const ::platform::reflect::TypeInfo& Class::StaticType() {                                                        \
        static const ::platform::reflect::TypeInfo& info =                                                            \
            ::platform::reflect::TypeRegistry::Instance().Define<Class>(NameString);                                  \
        return info;                                                                                                  \
    }                                                                                                                 \
    [[maybe_unused]] static const bool RACER_CONCAT(racerTypeRegistered_, __COUNTER__) = (Class::StaticType(), true); \
    void Class::DescribeType([[maybe_unused]] ::platform::reflect::TypeBuilder<Class>& type)
