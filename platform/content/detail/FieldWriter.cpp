/*
 * Turns registered fields back into the JSON that FieldReader accepts, using the same registry
 * slots and addresses. WriteFields builds an object from a type's fields, and WriteSlot branches
 * on the kind, calling itself for list elements and WriteFields for structs. Object references are
 * not written directly but handed to the ReferenceNamer, with a JSON pointer that grows along the
 * way so it knows which place in the output is meant.
 */
#include "platform/content/detail/FieldWriter.h"

#include "platform/content/JsonPointer.h"
#include "platform/content/detail/ContentValues.h"
#include "platform/reflect/CallbackList.h"

namespace platform::content {

using nlohmann::json;
using reflect::Kind;
using reflect::SlotInfo;

namespace {

// Width and sign must come from the slot, because the same bytes mean different numbers: 0xFF in
// one byte is -1 when signed and 255 when unsigned.
json ReadInt(const SlotInfo& slot, const void* address) {
    switch (slot.intBytes) {
        case 1:
            return slot.intSigned ? json(*static_cast<const int8_t*>(address))
                                  : json(*static_cast<const uint8_t*>(address));
        case 2:
            return slot.intSigned ? json(*static_cast<const int16_t*>(address))
                                  : json(*static_cast<const uint16_t*>(address));
        case 4:
            return slot.intSigned ? json(*static_cast<const int32_t*>(address))
                                  : json(*static_cast<const uint32_t*>(address));
        default:
            return slot.intSigned ? json(*static_cast<const int64_t*>(address))
                                  : json(*static_cast<const uint64_t*>(address));
    }
}

// The reverse of FieldReader::ReadEnum: the value is an index into enumNames, so with names A, B,
// C the value 2 is written as "C".
json EnumName(const SlotInfo& slot, int value) {
    if (value >= 0 && static_cast<size_t>(value) < slot.enumNames.size())
        return slot.enumNames[static_cast<size_t>(value)];
    return value;  // not a named value: the reader will refuse it, which is the honest outcome
}

template <class T>
json WritePlainSlot(const SlotInfo& slot, const void* address) {
    // reflect::Integer stands for every integer width, so the slot is needed to read it; the other
    // types can be read directly as T.
    if constexpr (std::is_same_v<T, reflect::Integer>) return ReadInt(slot, address);
    else return WritePlainValue(*static_cast<const T*>(address));
}

}  // namespace

json FieldWriter::WriteObjectFields(const Object& object, const std::string& pointer) {
    return WriteFields(static_cast<const void*>(&object), object.GetType(), pointer);
}

json FieldWriter::WriteFields(const void* instance, const reflect::TypeInfo& type, const std::string& pointer) {
    // Starts as an empty object, not null, so that a type without fields yields {}, which
    // ReadFields accepts.
    json out = json::object();
    for (const reflect::FieldInfo* field : type.AllFields()) {
        // The registry hands out mutable addresses; nothing is written through this one.
        const void* address = field->address(const_cast<void*>(instance));
        out[field->name] = WriteSlot(field->slot, address, PointerAppend(pointer, field->name));
    }
    return out;
}

json FieldWriter::WriteSlot(const SlotInfo& slot, const void* address, const std::string& pointer) {
    switch (slot.kind) {
#define RACER_WRITE_PLAIN_SLOT(K, Type, name, how) \
    case Kind::K: return WritePlainSlot<Type>(slot, address);
        RACER_VALUE_TYPES(RACER_WRITE_PLAIN_SLOT)
#undef RACER_WRITE_PLAIN_SLOT
        case Kind::Enum: return EnumName(slot, *static_cast<const int32_t*>(address));
        case Kind::Ref: {
            const Object* target = static_cast<const RefBase*>(address)->GetObject();
            // An empty reference becomes null, the form ReadReference takes as clearing the field.
            // The namer is thus called for real targets alone, as its contract asks.
            return target ? namer_.Name(*target, pointer) : json(nullptr);
        }
        case Kind::CallbackList: return WriteCallbackList(address, pointer);
        case Kind::List: {
            json out = json::array();
            // Without an element slot and accessors the contents cannot be reached, and the field
            // is written as an empty array.
            if (!slot.element || !slot.listSize || !slot.listAt) return out;
            // The registry's list functions take mutable pointers; the list is just measured and
            // read through this one.
            void* list = const_cast<void*>(address);
            const size_t n = slot.listSize(list);
            for (size_t i = 0; i < n; ++i)
                out.push_back(WriteSlot(*slot.element, slot.listAt(list, i), PointerAppend(pointer, i)));
            return out;
        }
        case Kind::Struct:
            if (!slot.refType) return json::object();
            return WriteFields(address, slot.refType(), pointer);
        case Kind::Void:
        case Kind::Opaque: return nullptr;
    }
    return nullptr;
}

// Writes each wired call as an object in list order, with the optional keys left out when they
// have nothing to say.
json FieldWriter::WriteCallbackList(const void* address, const std::string& pointer) {
    const auto* list = static_cast<const reflect::CallbackListBase*>(address);
    json out = json::array();
    for (size_t i = 0; i < list->Wired().size(); ++i) {
        const reflect::WiredCall& call = list->Wired()[i];
        const std::string entryPointer = PointerAppend(pointer, i);
        json entry = json::object();
        const Object* target = call.target.GetObject();
        entry["target"] = target ? namer_.Name(*target, PointerAppend(entryPointer, "target")) : json(nullptr);
        // The resolved operation supplies the name if there is one; otherwise the stored text is
        // used, so a call that was not resolved keeps its operation name when saved.
        entry["operation"] = call.op ? call.op->name : call.operation;
        if (call.useFixedArgument) {
            // The parameter is used to write enum arguments by name. It is known only when the
            // operation is resolved and takes exactly one parameter; otherwise an enum argument is
            // written as its number.
            const SlotInfo* param = call.op && call.op->params.size() == 1 ? &call.op->params[0] : nullptr;
            entry["argument"] =
                WriteArgument(param, call.fixedArgument, call.fixedObject, PointerAppend(entryPointer, "argument"));
        }
        // Written only for a call that is switched off, so an entry without the key is an enabled
        // one.
        if (!call.enabled) entry["enabled"] = false;
        out.push_back(std::move(entry));
    }
    return out;
}

json FieldWriter::WriteArgument(const SlotInfo* param, const reflect::Value& value, const RefBase& object,
                                const std::string& pointer) {
    // The variant says only that the argument is an object. The target itself is taken from the
    // RefBase, not from the raw pointer held in the variant.
    if (std::holds_alternative<Object*>(value)) {
        const Object* target = object.GetObject();
        return target ? namer_.Name(*target, pointer) : json(nullptr);
    }
    return std::visit(
        [param](const auto& held) -> json {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, reflect::Integer>) {
                // An enum argument is held as a plain integer, so the parameter's slot is what
                // tells that a name should be written.
                if (param && param->kind == Kind::Enum) return EnumName(*param, held.template As<int32_t>());
                // With aboveSigned set, the bits are written as unsigned, so a number past the
                // int64_t maximum does not come out negative.
                return held.aboveSigned ? json(static_cast<uint64_t>(held.bits)) : json(held.bits);
            } else if constexpr (std::is_same_v<H, std::monostate> || std::is_same_v<H, Object*> ||
                                 std::is_same_v<H, reflect::OpaqueArg>)
                return nullptr;
            else return WritePlainValue(held);
        },
        value);
    return nullptr;
}

}  // namespace platform::content
