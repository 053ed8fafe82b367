/*
 * Finds a field by name through the object's registered type, checks that the requested type fits,
 * and only then hands out or writes the untyped member address. Locate serves the header's typed
 * access and demands the exact C++ type, while SetReference takes plain object pointers and allows
 * subclasses. On a mismatch both return a failure and leave the object unchanged.
 */
#include "platform/reflect/FieldAccess.h"

namespace platform::reflect {

// Recurses through list elements: a list of 4-byte signed integers reads "list of 32-bit signed
// integer".
std::string SlotTypeName(const SlotInfo& slot) {
    switch (slot.kind) {
        case Kind::Int:
            return std::to_string(slot.intBytes * 8) + "-bit " + (slot.intSigned ? "signed" : "unsigned") + " integer";
        case Kind::Ref:
            return std::string("reference to ") + (slot.refType ? slot.refType().name : std::string("Object"));
        case Kind::Struct: return slot.refType ? slot.refType().name : std::string("struct");
        case Kind::List: return "list of " + (slot.element ? SlotTypeName(*slot.element) : std::string("?"));
        case Kind::Opaque: return slot.opaqueName ? slot.opaqueName : "record";
        default: return KindName(slot.kind);
    }
}

namespace {

std::string FieldNames(const TypeInfo& type) {
    std::string names;
    for (const FieldInfo* f : type.AllFields()) names += (names.empty() ? "" : ", ") + f->name;
    return names.empty() ? "it has no fields" : "fields: " + names;
}

std::string FieldsOfType(const TypeInfo& type, const void* cppType) {
    std::string names;
    for (const FieldInfo* f : type.AllFields())
        if (f->cppType == cppType) names += (names.empty() ? "" : ", ") + f->name;
    return names.empty() ? "it has none" : names;
}

}  // namespace

Result<void*> FieldAccess::Locate(std::string_view field, const void* cppType, const SlotInfo& wanted) const {
    const TypeInfo& type = object_.GetType();
    const FieldInfo* info = type.FindField(field);
    const std::string where = type.name + "." + std::string(field);
    if (!info)
        return Fail(ErrorCode::NotFound, where,
                    type.name + " has no field \"" + std::string(field) + "\" (" + FieldNames(type) + ")");
    // Callers cast the returned void* straight to their type, so the C++ type itself must match;
    // an equal slot kind would not be enough.
    if (info->cppType != cppType)
        return Fail(ErrorCode::Usage, where,
                    "the field holds a " + SlotTypeName(info->slot) + ", not a " + SlotTypeName(wanted) +
                        " (fields of that type: " + FieldsOfType(type, cppType) + ")");
    return info->address(static_cast<void*>(&object_));
}

Status FieldAccess::SetReference(std::string_view field, const Object* target) {
    const TypeInfo& type = object_.GetType();
    const FieldInfo* info = type.FindField(field);
    const std::string where = type.name + "." + std::string(field);
    if (!info)
        return Fail(ErrorCode::NotFound, where,
                    type.name + " has no field \"" + std::string(field) + "\" (" + FieldNames(type) + ")");
    if (info->slot.kind != Kind::Ref)
        return Fail(ErrorCode::Usage, where,
                    "the field holds a " + SlotTypeName(info->slot) + ", not a reference to an object");
    // A null target skips this check and clears the reference; a slot without a refType takes any
    // object.
    if (target && info->slot.refType && !target->GetType().IsA(info->slot.refType()))
        return Fail(
            ErrorCode::Usage, where,
            "the field holds a " + SlotTypeName(info->slot) + ", but the object given is a " + target->GetType().name);
    // The Kind::Ref check above is what allows treating the address as a RefBase, whatever type it
    // refers to.
    static_cast<RefBase*>(info->address(static_cast<void*>(&object_)))->Reset(target);
    // Called after the write, so the new value is already in place; a failed call never gets here.
    object_.FieldWritten(field);
    return Status::Success();
}

}  // namespace platform::reflect
