/*
 * Answers run-time questions about registered types: display names, ancestry, and field or
 * operation lookup along the base chain. The registry owns each TypeInfo in a map keyed by name
 * and hands out plain pointers to it. Define fills the entry that Add returns, and the lookups
 * then only read it.
 */
#include "platform/reflect/TypeInfo.h"

namespace platform::reflect {

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Bool: return "bool";
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::Double: return "double";
        case Kind::String: return "string";
        case Kind::Vec2: return "vector2";
        case Kind::Vec3: return "vector3";
        case Kind::Vec4: return "vector4";
        case Kind::Quat: return "quaternion";
        case Kind::Color: return "colour";
        case Kind::Enum: return "enum";
        case Kind::Ref: return "reference";
        case Kind::CallbackList: return "callback list";
        case Kind::List: return "list";
        case Kind::Struct: return "struct";
        case Kind::Void: return "nothing";
        case Kind::Opaque: return "record";
    }
    return "?";
}

const char* ValueTypeName(const Value& value) {
    // The case numbers follow the order of alternatives in `Value`, so both must change together.
    // The default expects OpaqueArg, at index 11; `std::get` throws for anything else.
    switch (value.index()) {
        case 0: return "nothing";
        case 1: return "bool";
        case 2: return "int";
        case 3: return "float";
        case 4: return "double";
        case 5: return "string";
        case 6: return "vector2";
        case 7: return "vector3";
        case 8: return "quaternion";
        case 9: return "colour";
        case 10: return "object";
        default: return std::get<OpaqueArg>(value).typeName;
    }
}

// Compares addresses, not names, which works because a type has a single registry entry.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Searches from the derived type upwards, so a redeclared name hides the base's field.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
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

// The chain is gathered derived-first and walked backwards: for C deriving from B deriving from A,
// the fields come out as A, B, C. Redeclared names appear twice, unlike in FindField.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, so static initialisers in different source files can register types in
    // any order.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : types_) out.push_back(info.get());
    return out;
}

TypeInfo& TypeRegistry::Add(std::string name) {
    // The map copies `name` as its key, so moving it below is harmless. An existing name returns
    // its present entry.
    auto& slot = types_[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = std::move(name);
    }
    return *slot;
}

}  // namespace platform::reflect
