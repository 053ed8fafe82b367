/*
 * Fills a wired callback list from a JSON array, one entry at a time: the entry's shape is
 * checked, its target resolved, its operation found on the target's type, and its arguments
 * settled. The target has to come before the operation, because the type to search is known only
 * from it. Arguments are either one fixed value read from the JSON or the values the list passes,
 * which are checked by type and position. An entry that fails a step is left out and reading goes
 * on with the next, while errors go through the shared FieldReader.
 */
#include "platform/content/detail/CallbackListReader.h"

#include "platform/content/ContentDocument.h"
#include "platform/content/JsonPointer.h"
#include "platform/content/detail/ContentValues.h"
#include "platform/reflect/CallbackList.h"

namespace platform::content {

using nlohmann::json;
using reflect::Kind;
using reflect::SlotInfo;
using reflect::TypeInfo;
using reflect::Value;

namespace {

/// True when every value of the integer slot `passed` is a value of the integer slot `param`.
bool IntegerRangeHolds(const SlotInfo& param, const SlotInfo& passed) {
    // A negative value such as -1 has no place in an unsigned slot of any width.
    if (passed.intSigned && !param.intSigned) return false;
    // With equal signedness width alone decides: 4 bytes fit into 8, but 8 do not fit into 4.
    if (passed.intSigned == param.intSigned) return param.intBytes >= passed.intBytes;
    // A 4-byte unsigned value reaches 4294967295, beyond the 2147483647 of a 4-byte signed slot,
    // so the parameter needs 8 bytes.
    return param.intBytes > passed.intBytes;  // unsigned into signed needs one more bit
}

}  // namespace

// The check has a direction: `param` is what the operation takes, `passed` what the list supplies.
// Swapping them would accept narrowing integers and base objects where a derived type is needed.
bool ArgumentFits(const SlotInfo& param, const SlotInfo& passed) {
    switch (param.kind) {
        case Kind::Ref:
            // The passed type must be the parameter's type or derive from it; if either side has
            // no type information the answer is no.
            return passed.kind == Kind::Ref && passed.refType && param.refType && passed.refType().IsA(param.refType());
        // A float takes small integers; a 64-bit payload would lose digits.
        case Kind::Float:
            return passed.kind == Kind::Float || passed.kind == Kind::Enum ||
                   (passed.kind == Kind::Int && passed.intBytes <= 4);
        case Kind::Int:
            if (passed.kind == Kind::Enum) return true;  // enum values are small and non-negative
            return passed.kind == Kind::Int && IntegerRangeHolds(param, passed);
        case Kind::Enum: return passed.kind == Kind::Enum || (passed.kind == Kind::Int && passed.intBytes <= 4);
        case Kind::Opaque:
            // Names are compared as text, since equal names may lie at different addresses. The
            // null checks come first because a string_view cannot be built from a null pointer.
            return passed.kind == Kind::Opaque && param.opaqueName && passed.opaqueName &&
                   std::string_view(param.opaqueName) == passed.opaqueName;
        default: return param.kind == passed.kind;
    }
}

void CallbackListReader::Read(const SlotInfo& slot, void* address, const json& value, const std::string& pointer) {
    // A value that is not an array leaves the present entries in place, as the list is cleared
    // only after this check.
    if (!value.is_array()) {
        fields_.Error(pointer, "expected an array of callbacks, got " + DescribeJson(value));
        return;
    }
    // The member is a CallbackList<...>, whose only base is CallbackListBase.
    auto* list = static_cast<reflect::CallbackListBase*>(address);
    // An empty array is valid and leaves the list empty.
    list->Wired().clear();
    for (size_t i = 0; i < value.size(); ++i) {
        const json& entry = value[i];
        const std::string entryPointer = PointerAppend(pointer, i);
        if (!entry.is_object()) {
            fields_.Error(entryPointer,
                          "expected a callback {\"target\": ..., \"operation\": ...}, got " + DescribeJson(entry));
            continue;
        }
        if (!CheckKeys(entry, {"target", "operation", "argument", "enabled"}, fields_.File(), entryPointer,
                       fields_.Errors()))
            continue;
        auto targetIt = entry.find("target");
        auto opIt = entry.find("operation");
        if (targetIt == entry.end()) {
            fields_.Error(entryPointer, "missing \"target\"");
            continue;
        }
        if (opIt == entry.end() || !opIt->is_string()) {
            fields_.Error(PointerAppend(entryPointer, "operation"), "missing \"operation\" (a string)");
            continue;
        }
        // A missing "enabled" means true, while one of the wrong type drops the whole entry.
        bool enabled = true;
        if (auto en = entry.find("enabled"); en != entry.end()) {
            if (!en->is_boolean()) {
                fields_.Error(PointerAppend(entryPointer, "enabled"),
                              "expected true or false, got " + DescribeJson(*en));
                continue;
            }
            enabled = en->get<bool>();
        }
        Object* target = nullptr;
        // The null type puts no demand on the target's type. A null target is skipped as well,
        // because there would be no type to search for the operation.
        if (!fields_.ReadReference(*targetIt, nullptr, true, PointerAppend(entryPointer, "target"), target) || !target)
            continue;
        const std::string opName = opIt->get<std::string>();
        const std::string opPointer = PointerAppend(entryPointer, "operation");
        const reflect::OperationInfo* op = target->GetType().FindOperation(opName);
        if (!op) {
            std::string known;
            // Follows the base types so that the message also lists inherited operations, the most
            // derived type's first.
            for (const TypeInfo* t = &target->GetType(); t; t = t->base)
                for (const auto& o : t->operations) known += (known.empty() ? "" : ", ") + o.name;
            fields_.Error(opPointer, "unknown operation \"" + opName + "\" on " + target->GetType().name +
                                         (known.empty() ? " (it has none)" : " (operations: " + known + ")"));
            continue;
        }
        // A fixed argument stands in for what the list passes, so `slot.callbackParams` plays no
        // part in this branch and the operation must take exactly one parameter.
        if (auto arg = entry.find("argument"); arg != entry.end()) {
            const std::string argPointer = PointerAppend(entryPointer, "argument");
            if (op->params.size() != 1) {
                fields_.Error(argPointer, "operation \"" + opName + "\" takes " + std::to_string(op->params.size()) +
                                              " arguments; a fixed argument needs an operation of one");
                continue;
            }
            Value fixed;
            if (!ReadArgument(op->params[0], *arg, argPointer, fixed)) continue;
            list->AddWired(target, op, std::move(fixed), enabled);
            continue;
        }
        // An operation may take fewer arguments than the list passes: one parameter on a list of
        // two is matched with the first. Two parameters on a list of one cannot be filled.
        if (op->params.size() > slot.callbackParams.size()) {
            std::string needs;
            for (const auto& p : op->params) needs += (needs.empty() ? "" : ", ") + DescribeSlot(p);
            fields_.Error(opPointer, "operation \"" + opName + "\" needs (" + needs + ") but this list passes " +
                                         (slot.callbackParams.empty()
                                              ? std::string("no arguments; give a fixed \"argument\"")
                                              : std::to_string(slot.callbackParams.size()) + " argument(s)"));
            continue;
        }
        bool fits = true;
        // The count check above keeps the index inside `callbackParams`. An operation without
        // parameters passes the loop untouched and fits any list.
        for (size_t p = 0; p < op->params.size(); ++p)
            if (!ArgumentFits(op->params[p], slot.callbackParams[p])) {
                fields_.Error(opPointer, "operation \"" + opName + "\" takes " + DescribeSlot(op->params[p]) +
                                             " as argument " + std::to_string(p + 1) + ", but this list passes " +
                                             DescribeSlot(slot.callbackParams[p]));
                fits = false;
                break;
            }
        if (fits) list->AddWired(target, op, enabled);
    }
}

// The branch is chosen at compile time by how the type is carried, so a type not held in the Value
// itself needs no ReadPlainValue overload.
template <class T, reflect::Carried how>
bool CallbackListReader::ReadPlainArgument(const SlotInfo& param, const json& value, const std::string& pointer,
                                           Value& out) {
    if constexpr (how != reflect::Carried::InValue) {
        fields_.Error(pointer,
                      "argument: an argument of kind " + DescribeSlot(param) + " cannot be written in content");
        return false;
    } else if constexpr (std::is_same_v<T, reflect::Integer>) {
        int64_t s = 0;
        uint64_t u = 0;
        if (!fields_.ReadInteger(param, value, pointer, s, u)) return false;
        // Negative numbers are taken from `s` and all others from `u`, which can hold values above
        // the largest int64_t.
        out = value.is_number_integer() && s < 0 ? reflect::Integer(s) : reflect::Integer(u);
        return true;
    } else {
        // Read into a local first, so `out` keeps its old value on failure.
        T read{};
        if (std::string why = ReadPlainValue(value, read); !why.empty()) {
            fields_.Error(pointer, "argument: " + why);
            return false;
        }
        out = std::move(read);
        return true;
    }
}

// `out` is assigned only when the result is true.
bool CallbackListReader::ReadArgument(const SlotInfo& param, const json& value, const std::string& pointer,
                                      Value& out) {
    std::string why;
    switch (param.kind) {
// Expands to one case for each row of the value-type table, so a type added there is handled here
// without a new case. If it is carried in the Value and is not Integer, it needs a ReadPlainValue
// overload.
#define RACER_READ_PLAIN_ARGUMENT(K, Type, name, how) \
    case Kind::K: return ReadPlainArgument<Type, how>(param, value, pointer, out);
        RACER_VALUE_TYPES(RACER_READ_PLAIN_ARGUMENT)
#undef RACER_READ_PLAIN_ARGUMENT
        case Kind::Enum: {
            int32_t e = 0;
            if (!fields_.ReadEnum(param, value, pointer, e)) return false;
            // An enum is stored as a plain int, unlike integer parameters, which are stored as
            // Integer.
            out = static_cast<int>(e);
            return true;
        }
        case Kind::Ref: {
            Object* target = nullptr;
            // Passes the parameter's type when it has one, otherwise no type demand.
            if (!fields_.ReadReference(value, param.refType ? &param.refType() : nullptr, false, pointer, target))
                return false;
            // A null reference becomes an empty Value rather than a Value holding a null pointer.
            out = target ? Value(target) : Value();
            return true;
        }
        default: why = "an argument of kind " + DescribeSlot(param) + " cannot be written in content"; break;
    }
    if (!why.empty()) {
        fields_.Error(pointer, "argument: " + why);
        return false;
    }
    return true;
}

}  // namespace platform::content
