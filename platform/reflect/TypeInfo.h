#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"
#include "platform/reflect/Value.h"
#include "platform/reflect/ValueTraits.h"

namespace platform::reflect {

class TypeInfo;
class CallbackListBase;
template <class C>
class TypeBuilder;

/// What a field holds; decides how content sets and validates it. The plain value kinds come from the value-type
/// table (`Int` is any integer width; see SlotInfo::intBytes and intSigned).
enum class Kind {
#define RACER_VALUE_TYPE_KIND(kind, Type, name, how) kind,
    RACER_VALUE_TYPES(RACER_VALUE_TYPE_KIND)
#undef RACER_VALUE_TYPE_KIND
        Enum,      ///< stored as the enum's int, authored by name
    Ref,           ///< `Ref<T>` to an object of `refType`
    CallbackList,  ///< a `CallbackList<...>` of wired operations
    List,          ///< `std::vector<element>`
    Struct,        ///< a plain struct registered with RACER_STRUCT
    Void,
    Opaque,  ///< a non-object argument passed by address; named by `OpaqueTypeName`
};

const char* KindName(Kind kind);

using TypeGetter = const TypeInfo& (*)();

/// Describes what one field or list element holds.
struct SlotInfo {
    Kind kind = Kind::Void;
    uint8_t intBytes = 4;                  ///< Int: storage size in bytes (1, 2, 4 or 8)
    bool intSigned = true;                 ///< Int: whether negative values fit
    TypeGetter refType = nullptr;          ///< Ref: the referenced type; Struct: the struct's type
    std::vector<std::string> enumNames;    ///< Enum: value i is named enumNames[i]
    std::vector<Kind> callbackArgs;        ///< CallbackList: the argument kinds it is invoked with
    std::vector<SlotInfo> callbackParams;  ///< CallbackList: the full argument slots it is invoked with
    const char* opaqueName = nullptr;      ///< Opaque: the `OpaqueTypeName` of the argument type
    std::shared_ptr<SlotInfo> element;     ///< List: the element slot
    // List access; `list` is the address of the std::vector.
    std::function<size_t(const void* list)> listSize;
    std::function<void(void* list, size_t n)> listResize;
    std::function<void*(void* list, size_t i)> listAt;
};

/// Bounds content must keep on a field that sizes memory or work: a number's value, or a list's length.
struct FieldRange {
    double min = 0;
    double max = 0;
};

/// One authored field of a registered type.
struct FieldInfo {
    std::string name;
    SlotInfo slot;
    /// The member's exact C++ type, for checked access by name (see FieldAccess).
    const void* cppType = nullptr;
    /// Content that defines an instance of the type must set this field.
    bool required = false;
    /// Address of the field inside an instance (an `Object*` for object types, the struct itself otherwise).
    std::function<void*(void* instance)> address;
    /// Set: content outside these bounds is refused (see TypeBuilder::Range).
    std::optional<FieldRange> range;
    /// Non-empty: the string names a file under this content folder ("audio"), which must exist inside it.
    std::string fileFolder;
};

/// One operation that content can wire a callback to, or call by name.
struct OperationInfo {
    std::string name;
    std::vector<SlotInfo> params;
    std::function<void(Object& target, std::span<const Value> args)> invoke;
};

/// What a type's own rule found wrong in a filled instance: the field to point at and why.
struct InstanceProblem {
    std::string field;
    std::string message;
};

/// Runtime description of a class: its base, factory, fields and operations, declared once next to the class.
class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    bool isStruct = false;
    bool isAbstract = false;
    std::function<std::unique_ptr<Object>()> create;  ///< objects only; null for abstract types
    std::function<void*()> createStruct;              ///< structs only, for tests and tools
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// A rule across fields (a default naming an entry, min not above max), run by the content reader on each
    /// instance it fills; the instance is an `Object*` for object types, the struct itself otherwise. May be null.
    std::function<std::vector<InstanceProblem>(const void* instance)> check;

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
    /// A new, empty type; fails when the name is taken, since two classes may not share one name in content.
    [[nodiscard]] Result<TypeInfo*> Add(std::string name);

    /// Registers `C` (see RACER_DEFINE_TYPE, in TypeBuilder.h); a duplicate name stops the program at start-up.
    template <class C>
    const TypeInfo& Define(std::string name);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

/// Enum types name their values once, next to the enum, with RACER_ENUM_NAMES (or by specialising this).
template <class E>
struct EnumNames;

/// The slot a member of type `T` has; defined in TypeBuilder.h.
template <class T>
SlotInfo MakeSlot();
/// The slot an operation argument of type `A` has; defined in TypeBuilder.h.
template <class A>
SlotInfo MakeParamSlot();

/// A distinct address per C++ type, compared by checked field access.
template <class T>
const void* CppTypeId() {
    static const char id = 0;
    return &id;
}

}  // namespace platform::reflect

#define RACER_CONCAT_INNER(a, b) a##b
#define RACER_CONCAT(a, b) RACER_CONCAT_INNER(a, b)

/// Inside a class deriving from an engine object: declares its registered type. `Base` is its engine base.
#define RACER_OBJECT(Class, Base)                                                          \
public:                                                                                    \
    using Super = Base;                                                                    \
    static const ::platform::reflect::TypeInfo& StaticType();                              \
    const ::platform::reflect::TypeInfo& GetType() const override { return StaticType(); } \
    static void DescribeType(::platform::reflect::TypeBuilder<Class>& type);               \
                                                                                           \
private:

/// Inside a plain struct that content fills (a list entry, a record).
#define RACER_STRUCT(Class)                                   \
public:                                                       \
    using Super = void;                                       \
    static const ::platform::reflect::TypeInfo& StaticType(); \
    static void DescribeType(::platform::reflect::TypeBuilder<Class>& type);

/// Next to an enum at namespace scope (outside any namespace): names its values, in order, for content and the
/// registry. `RACER_ENUM_NAMES(platform::ForceMode, "Force", "Acceleration")`.
#define RACER_ENUM_NAMES(Enum, ...)                                     \
    template <>                                                         \
    struct platform::reflect::EnumNames<Enum> {                         \
        static std::vector<std::string> Get() { return {__VA_ARGS__}; } \
    }
