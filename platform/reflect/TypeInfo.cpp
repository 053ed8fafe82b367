/*
 * Answers questions about registered types: their printable names, their ancestry, and their
 * fields and operations. Static initialisers reach the registry through `Define`, which calls
 * `Add` for an empty `TypeInfo` and then fills it in place. Lookups walk the `base` pointers from
 * derived to base, so they rely on that filling being finished.
 */
#include "platform/reflect/TypeInfo.h"

#include <cstdio>
#include <cstdlib>

#include "platform/reflect/TypeBuilder.h"

namespace platform::reflect {

const char* KindName(Kind kind) {
    switch (kind) {
#define RACER_VALUE_TYPE_NAME(kind, Type, name, how) \
    case Kind::kind: return name;
        RACER_VALUE_TYPES(RACER_VALUE_TYPE_NAME)
#undef RACER_VALUE_TYPE_NAME
        case Kind::Enum: return "enum";
        case Kind::Ref: return "reference";
        case Kind::CallbackList: return "callback list";
        case Kind::List: return "list";
        case Kind::Struct: return "struct";
        case Kind::Void: return "nothing";
        case Kind::Opaque: return "record";
    }
    // Reached only by a number cast to `Kind` that matches no enumerator.
    return "?";
}

const char* ValueTypeName(const Value& value) {
    return std::visit(
        [](const auto& held) -> const char* {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, std::monostate>) return "nothing";
            else if constexpr (std::is_same_v<H, Object*>) return "object";
            else if constexpr (std::is_same_v<H, OpaqueArg>) return held.typeName;
// A `Vec4` never gets here: it travels by address as an `OpaqueArg`, so it reports "Vector4",
// whereas `KindName` gives "vector4".
#define RACER_VALUE_TYPE_NAME(kind, Type, name, how) else if constexpr (std::is_same_v<H, Type>) return name;
            RACER_VALUE_TYPES(RACER_VALUE_TYPE_NAME)
#undef RACER_VALUE_TYPE_NAME
            else return "?";
        },
        value);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares addresses, not names, which works because each type has a single `TypeInfo`.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The most derived match wins, so a redeclared name hides the base's field here, though
    // `AllFields` lists both.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view opName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op.name == opName) return &op;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was gathered derived first; walking it backwards puts the root's fields first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, because static initialisers in different .cpp files run in no fixed
    // order.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    // Map order, so sorted by name rather than by registration.
    for (const auto& [name, info] : types_) out.push_back(info.get());
    return out;
}

Result<TypeInfo*> TypeRegistry::Add(std::string name) {
    // Inserts a null pointer for a new name; non-null therefore means taken, and the earlier type
    // stays untouched.
    auto& slot = types_[name];
    if (slot) return Fail(ErrorCode::Internal, "type registry", "the type name \"" + name + "\" is registered twice");
    slot = std::make_unique<TypeInfo>();
    slot->name = std::move(name);
    return slot.get();
}

void DuplicateTypeName(const std::string& name) {
    std::fprintf(stderr,
                 "type registry: the type name \"%s\" is registered twice; each registered class needs its own\n",
                 name.c_str());
    // Must not return: `Define` dereferences the failed result next.
    std::abort();
}

}  // namespace platform::reflect
