/*
 * Walks JSON values and registry descriptions side by side, storing values at the addresses the
 * registry gives and reporting mismatches with a JSON pointer. ReadFields looks up each key,
 * applies any range limit and passes the value to ReadSlot, which branches on the slot's kind,
 * calls itself for list elements and goes back to ReadFields for structs. References are looked up
 * through scope_, so local ids must be registered there before reading starts. Errors collect in
 * the shared errors_ list, and its size before and after a step tells whether that step went
 * cleanly.
 */
#include "platform/content/detail/FieldReader.h"

#include "platform/content/detail/CallbackListReader.h"

#include <limits>

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/JsonPointer.h"
#include "platform/content/detail/ContentValues.h"
#include "platform/core/Component.h"

namespace platform::content {

using nlohmann::json;
using reflect::Kind;
using reflect::SlotInfo;
using reflect::TypeInfo;
using reflect::Value;

namespace {

// The lower bound is signed and the upper one unsigned, so that one pair can hold both the int64_t
// minimum and the uint64_t maximum.
struct IntRange {
    int64_t min;
    uint64_t max;
};

// Derives the bounds from byte count and signedness. One signed byte is 8 bits, giving -(1 << 7) =
// -128 to (1 << 7) - 1 = 127; one unsigned byte gives 0 to (1 << 8) - 1 = 255.
IntRange RangeOf(const SlotInfo& slot) {
    const int bits = slot.intBytes * 8;
    if (slot.intSigned) {
        if (bits >= 64)
            return {std::numeric_limits<int64_t>::min(), static_cast<uint64_t>(std::numeric_limits<int64_t>::max())};
        return {-(int64_t{1} << (bits - 1)), (uint64_t{1} << (bits - 1)) - 1};
    }
    // Shifting a 64-bit value by 64 is undefined, so the full width needs its own case.
    if (bits >= 64) return {0, std::numeric_limits<uint64_t>::max()};
    return {0, (uint64_t{1} << bits) - 1};
}

std::string IntTypeName(const SlotInfo& slot) {
    return std::to_string(slot.intBytes * 8) + "-bit " + (slot.intSigned ? "signed" : "unsigned") + " integer";
}

// Takes the number from s when it is negative and from u otherwise, since u cannot express a
// negative number and s cannot express one above the int64_t maximum.
template <class T>
void Store(void* address, int64_t s, uint64_t u, bool negative) {
    *static_cast<T*>(address) = negative ? static_cast<T>(s) : static_cast<T>(u);
}

// Expects a number that ReadInteger has accepted for this slot. The casts drop high bits silently:
// 300 in a one-byte unsigned slot would be stored as 44.
void StoreInt(const SlotInfo& slot, void* address, int64_t s, uint64_t u, bool negative) {
    switch (slot.intBytes) {
        case 1:
            slot.intSigned ? Store<int8_t>(address, s, u, negative) : Store<uint8_t>(address, s, u, negative);
            break;
        case 2:
            slot.intSigned ? Store<int16_t>(address, s, u, negative) : Store<uint16_t>(address, s, u, negative);
            break;
        case 4:
            slot.intSigned ? Store<int32_t>(address, s, u, negative) : Store<uint32_t>(address, s, u, negative);
            break;
        // Widths other than 1, 2 and 4 are written as eight bytes, so intBytes has to match the
        // real field or the store would run past it.
        default:
            slot.intSigned ? Store<int64_t>(address, s, u, negative) : Store<uint64_t>(address, s, u, negative);
            break;
    }
}

std::string TypeLabel(const Object& object) { return object.GetType().name; }

}  // namespace

// refType is a callable that may be unset, so it is tested before the call and a general word
// stands in for the type name.
std::string DescribeSlot(const SlotInfo& slot) {
    switch (slot.kind) {
        case Kind::Int: return IntTypeName(slot);
        case Kind::Ref:
            return std::string("reference to ") + (slot.refType ? slot.refType().name : std::string("Object"));
        case Kind::Opaque: return slot.opaqueName ? slot.opaqueName : "record";
        case Kind::Struct: return slot.refType ? slot.refType().name : std::string("struct");
        default: return reflect::KindName(slot.kind);
    }
}

void CheckRequiredFields(const TypeInfo& type, const json* fields, const std::string& file, const std::string& pointer,
                         ContentErrors& errors) {
    if (fields && !fields->is_object()) return;  // the reader reports that shape
    // With no fields object at all, each required field counts as missing. A key that is present
    // satisfies this test whatever its value; judging the value is left to the reader.
    for (const reflect::FieldInfo* field : type.AllFields())
        if (field->required && (!fields || !fields->contains(field->name)))
            errors.push_back({file, pointer, "missing required field \"" + field->name + "\" of " + type.name});
}

void FieldReader::ReadObjectFields(Object& object, const json& fields, const std::string& pointer) {
    // The registry's address functions work from an untyped pointer, so what is passed must be the
    // address of the Object itself. FieldWriter makes the same conversion, which keeps reading and
    // writing on the same memory.
    ReadFields(static_cast<void*>(&object), object.GetType(), fields, pointer);
}

void FieldReader::ReadStructFields(void* instance, const TypeInfo& type, const json& fields,
                                   const std::string& pointer) {
    ReadFields(instance, type, fields, pointer);
}

void FieldReader::ReadFields(void* instance, const TypeInfo& type, const json& fields, const std::string& pointer) {
    // A wrong shape ends here with a single error and leaves the instance untouched.
    if (!fields.is_object()) {
        Error(pointer, "expected an object of field values, got " + DescribeJson(fields));
        return;
    }
    // Taken before the loop so that the later comparison sees the errors of this instance, nested
    // structs and lists included, but not those of objects read earlier into the same list.
    const size_t before = errors_.size();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string fieldPointer = PointerAppend(pointer, it.key());
        const reflect::FieldInfo* field = type.FindField(it.key());
        // An unknown key is an error rather than ignored, and the message lists the type's fields
        // so a misspelling is easy to spot. The loop carries on, so one pass reports the problems
        // of all keys.
        if (!field) {
            std::string known;
            for (const auto* f : type.AllFields()) known += (known.empty() ? "" : ", ") + f->name;
            Error(fieldPointer, "unknown field \"" + it.key() + "\" on " + type.name +
                                    (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
            continue;
        }
        // The range test comes before the read, so a list with too many entries is refused before
        // ReadSlot resizes the field to hold them.
        if (field->range && !WithinRange(*field, *it, fieldPointer)) continue;
        const size_t beforeField = errors_.size();
        ReadSlot(field->slot, field->address(instance), *it, fieldPointer);
        // The file lookup waits for a clean read of a string; otherwise a value already refused
        // would bring a second error for the same place.
        if (!field->fileFolder.empty() && errors_.size() == beforeField && it->is_string())
            CheckNamedFile(field->fileFolder, it->get<std::string>(), fieldPointer);
    }
    if (errors_.size() != before) return;  // rules across fields judge only a cleanly read instance
    // Goes from the given type up through its bases, skipping types without a check. Each check
    // gets the same instance pointer, and the field it names is appended to the pointer so the
    // error lands on that field.
    for (const TypeInfo* t = &type; t; t = t->base) {
        if (!t->check) continue;
        for (const reflect::InstanceProblem& problem : t->check(instance))
            Error(PointerAppend(pointer, problem.field), problem.message);
    }
}

void FieldReader::CheckNamedFile(const std::string& folder, const std::string& name, const std::string& pointer) {
    // The name is checked alone, before the folder is joined to it, which keeps a badly formed
    // name apart from a well-formed one with no file behind it.
    if (std::string why = CheckContentPath(name); !why.empty()) {
        Error(pointer, "\"" + name + "\" is not a file name inside content/" + folder + "/: " + why);
        return;
    }
    // Taking front() relies on a failed Status holding at least one error.
    if (Status found = scope_.FindFile(folder + "/" + name); !found)
        Error(pointer,
              "no file \"" + name + "\" in content/" + folder + "/ (" + found.Errors().front().ToString() + ")");
}

// Both ends of the range are allowed. The value is judged as it stands in the JSON, before
// anything is stored.
bool FieldReader::WithinRange(const reflect::FieldInfo& field, const json& value, const std::string& pointer) {
    const reflect::FieldRange& range = *field.range;
    // Whole bounds are printed without decimals and others lose their trailing zeros: 5.0 becomes
    // "5", and 0.25 goes from "0.250000" to "0.25".
    const auto bound = [](double b) {
        if (b == static_cast<double>(static_cast<int64_t>(b))) return std::to_string(static_cast<int64_t>(b));
        std::string text = std::to_string(b);
        text.erase(text.find_last_not_of('0') + 1);
        return text;
    };
    // For a list the range limits the number of entries, not their values: with a range of 1 to 4,
    // an array of five is refused.
    if (field.slot.kind == Kind::List && value.is_array()) {
        const double count = static_cast<double>(value.size());
        if (count >= range.min && count <= range.max) return true;
        Error(pointer, "\"" + field.name + "\" has " + std::to_string(value.size()) + " entries; it takes from " +
                           bound(range.min) + " to " + bound(range.max));
        return false;
    }
    if (!value.is_number()) return true;  // the slot's reader reports the wrong shape
    const double number = value.get<double>();
    if (number >= range.min && number <= range.max) return true;
    Error(pointer, value.dump() + " is out of bounds for \"" + field.name + "\" (from " + bound(range.min) + " to " +
                       bound(range.max) + ")");
    return false;
}

bool FieldReader::ReadInteger(const SlotInfo& slot, const json& value, const std::string& pointer, int64_t& asSigned,
                              uint64_t& asUnsigned) {
    const IntRange range = RangeOf(slot);
    // This test has to come first, because nlohmann's is_number_integer() is also true for
    // unsigned numbers.
    if (value.is_number_unsigned()) {
        asUnsigned = value.get<uint64_t>();
        if (asUnsigned > range.max) {
            Error(pointer, value.dump() + " is out of range for a " + IntTypeName(slot) + " (" +
                               std::to_string(range.min) + ".." + std::to_string(range.max) + ")");
            return false;
        }
        // Above the int64_t maximum this wraps to a negative number; asUnsigned still holds the
        // real value.
        asSigned = static_cast<int64_t>(asUnsigned);
        return true;
    }
    // The parser gives this signed type to integers written with a minus sign, so the lower bound
    // is the one at stake. For an unsigned slot it is 0, and -1 is refused.
    if (value.is_number_integer()) {
        asSigned = value.get<int64_t>();
        if (asSigned < range.min) {
            Error(pointer, value.dump() + " is out of range for a " + IntTypeName(slot) + " (" +
                               std::to_string(range.min) + ".." + std::to_string(range.max) + ")");
            return false;
        }
        asUnsigned = static_cast<uint64_t>(asSigned);
        return true;
    }
    // Floating-point numbers end up here too, even whole ones such as 2.0. A number is quoted as
    // written, while other JSON is described by its shape.
    Error(pointer, "expected an integer, got " + (value.is_number() ? value.dump() : DescribeJson(value)));
    return false;
}

// The stored value is the name's position in enumNames: with names A, B, C, the string "B" gives
// 1. The order of that list therefore has to match the enum's values, counted from 0.
bool FieldReader::ReadEnum(const SlotInfo& slot, const json& value, const std::string& pointer, int32_t& out) {
    std::string names;
    for (const auto& n : slot.enumNames) names += (names.empty() ? "" : ", ") + n;
    if (!value.is_string()) {
        Error(pointer, "expected the name of a value (" + names + "), got " + DescribeJson(value));
        return false;
    }
    const std::string name = value.get<std::string>();
    for (size_t i = 0; i < slot.enumNames.size(); ++i)
        if (slot.enumNames[i] == name) {
            out = static_cast<int32_t>(i);
            return true;
        }
    Error(pointer, "unknown value \"" + name + "\" (expected one of: " + names + ")");
    return false;
}

template <class T>
void FieldReader::ReadPlainSlot(const SlotInfo& slot, void* address, const json& value, const std::string& pointer) {
    // Integer fields differ in width and sign, which the slot knows and T does not, so they take
    // their own path.
    if constexpr (std::is_same_v<T, reflect::Integer>) {
        int64_t s = 0;
        uint64_t u = 0;
        // For an unsigned number above the int64_t maximum, s is negative and the flag is set as
        // well. Converting s back to uint64_t restores the same bits: 18446744073709551615 passes
        // through as -1 and is stored unchanged.
        if (ReadInteger(slot, value, pointer, s, u)) StoreInt(slot, address, s, u, value.is_number_integer() && s < 0);
    } else {
        // Read into a temporary first, so that a failed conversion leaves the field as it was.
        T read{};
        if (std::string why = ReadPlainValue(value, read); !why.empty()) Error(pointer, why);
        else *static_cast<T*>(address) = std::move(read);
    }
}

// Cases either finish and return, or set why and break to the shared error report at the end.
void FieldReader::ReadSlot(const SlotInfo& slot, void* address, const json& value, const std::string& pointer) {
    std::string why;
    switch (slot.kind) {
// Expands the value-type table into one case per entry, so a type added there is read here without
// another edit, provided ReadPlainValue accepts it.
#define RACER_READ_PLAIN_SLOT(K, Type, name, how) \
    case Kind::K: ReadPlainSlot<Type>(slot, address, value, pointer); return;
        RACER_VALUE_TYPES(RACER_READ_PLAIN_SLOT)
#undef RACER_READ_PLAIN_SLOT
        case Kind::Enum: {
            int32_t e = 0;
            if (ReadEnum(slot, value, pointer, e)) *static_cast<int32_t*>(address) = e;
            return;
        }
        case Kind::Ref: {
            Object* target = nullptr;
            const TypeInfo* wanted = slot.refType ? &slot.refType() : nullptr;
            // A null reference also counts as success and clears the field, while a failed one
            // leaves the old target in place.
            if (ReadReference(value, wanted, false, pointer, target)) static_cast<RefBase*>(address)->Reset(target);
            return;
        }
        // The callback reader is given this reader, so its references, integers and errors can go
        // through the same scope and error list.
        case Kind::CallbackList: CallbackListReader(*this).Read(slot, address, value, pointer); return;
        case Kind::List: {
            if (!value.is_array()) {
                why = "expected an array, got " + DescribeJson(value);
                break;
            }
            if (!slot.element || !slot.listResize || !slot.listAt) {
                why = "this list cannot be set from content";
                break;
            }
            // The list takes its final size before any element is read, since listAt must have a
            // slot to hand out for each index. An element that fails does not stop the ones after
            // it.
            slot.listResize(address, value.size());
            for (size_t i = 0; i < value.size(); ++i)
                ReadSlot(*slot.element, slot.listAt(address, i), value[i], PointerAppend(pointer, i));
            return;
        }
        case Kind::Struct:
            if (!slot.refType) {
                why = "this struct cannot be set from content";
                break;
            }
            ReadFields(address, slot.refType(), value, pointer);
            // ReadFields judges the keys that are present, and this call the ones that are absent.
            // A value that is not an object has been reported by the first and is passed over by
            // the second.
            CheckRequiredFields(slot.refType(), &value, File(), pointer, Errors());
            return;
        case Kind::Void:
        case Kind::Opaque:
            why = std::string("fields of kind ") + reflect::KindName(slot.kind) + " cannot be set from content";
            break;
    }
    if (!why.empty()) Error(pointer, why);
}

// Works in stages: check the shape, find a candidate by its one key, then match its type against
// wanted. On failure out stays null.
bool FieldReader::ReadReference(const json& value, const TypeInfo* wanted, bool callbackTarget,
                                const std::string& pointer, Object*& out) {
    out = nullptr;
    if (value.is_null()) {
        if (callbackTarget) {
            Error(pointer, "a callback needs a target");
            return false;
        }
        return true;
    }
    const char* shapes = callbackTarget
                             ? "{\"component\": id}, {\"object\": id} or {\"asset\": path}"
                             : "{\"asset\": path}, {\"object\": id}, {\"component\": id}, {\"template\": path} or null";
    // Exactly one key is allowed, so that begin() below is the whole reference and no second key
    // is silently dropped.
    if (!value.is_object() || value.size() != 1) {
        Error(pointer, std::string("expected a reference: ") + shapes + ", got " + DescribeJson(value));
        return false;
    }
    const std::string key = value.begin().key();
    const json& arg = value.begin().value();
    const std::string keyPointer = PointerAppend(pointer, key);
    if (key != "asset" && key != "object" && key != "component" && key != "template") {
        Error(keyPointer, "unknown reference kind \"" + key + "\" (expected " + shapes + ")");
        return false;
    }
    if (!arg.is_string()) {
        Error(keyPointer, "expected a string, got " + DescribeJson(arg));
        return false;
    }
    const std::string name = arg.get<std::string>();
    Object* candidate = nullptr;
    std::string label;
    if (key == "asset") {
        if (std::string why = CheckContentPath(name); !why.empty()) {
            Error(keyPointer, "invalid asset path \"" + name + "\": " + why);
            return false;
        }
        // The scope gets the pointer along with the path, and a null result ends the read without
        // a further error from here.
        candidate = scope_.Asset(name, keyPointer);
        if (!candidate) return false;
        label = "asset \"" + name + "\"";
    } else if (key == "template") {
        if (callbackTarget) {
            Error(keyPointer, "a template cannot be a callback target");
            return false;
        }
        // Both conditions matter: the prefix ties the path to the templates folder, and
        // CheckContentPath judges the form of the whole path.
        if (name.compare(0, kTemplatePrefix.size(), kTemplatePrefix) != 0 || !CheckContentPath(name).empty()) {
            Error(keyPointer, "invalid template path \"" + name + "\" (expected \"templates/<path>\")");
            return false;
        }
        const TemplatePrototype* proto = scope_.Template(name, keyPointer);
        if (!proto || !proto->root) return false;
        candidate = proto->root.get();
        label = "template \"" + name + "\"";
    } else {
        if (!scope_.HasLocals()) {
            Error(keyPointer,
                  "data assets belong to no scene: {\"" + key + "\": ...} is only possible in scenes and templates");
            return false;
        }
        candidate = scope_.Local(name);
        if (!candidate) {
            // An id inside a template instance that failed to load cannot be found, but the cause
            // lies with the template. Failing quietly avoids one more error for each reference
            // into it.
            if (scope_.InFailedTemplate(name)) return false;
            Error(keyPointer, "no " + key + " with id \"" + name + "\" in this file");
            return false;
        }
        // Objects and components share one id table, so the kind written in the file is compared
        // with what the id really names, and the message offers the right form.
        const bool isObject = dynamic_cast<SceneObject*>(candidate) != nullptr;
        if (key == "object" && !isObject) {
            Error(keyPointer, "\"" + name + "\" is a " + TypeLabel(*candidate) +
                                  " component; write {\"component\": \"" + name + "\"}");
            return false;
        }
        if (key == "component" && isObject) {
            Error(keyPointer, "\"" + name + "\" is a scene object; write {\"object\": \"" + name + "\"}");
            return false;
        }
        label = key + " \"" + name + "\"";
    }
    if (!wanted || candidate->GetType().IsA(*wanted)) {
        out = candidate;
        return true;
    }
    // When a component type is wanted but a scene object was named, the object's component of that
    // type is used. This lets {"object": id} or {"template": path} fill a component field.
    if (auto* so = dynamic_cast<SceneObject*>(candidate); so && wanted->IsA(Component::StaticType())) {
        if (Component* c = so->GetComponent(*wanted)) {
            out = c;
            return true;
        }
        Error(keyPointer, label + " has no " + wanted->name + " component");
        return false;
    }
    Error(keyPointer, "expected a reference to " + wanted->name + ", but " + label + " is a " + TypeLabel(*candidate));
    return false;
}

}  // namespace platform::content
