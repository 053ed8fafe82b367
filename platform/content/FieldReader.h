#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/ReferenceScope.h"
#include "platform/reflect/TypeInfo.h"

namespace platform::content {

/// Sets registered fields from JSON through the type registry, for every field kind: range-checked integers, enums
/// by name, references, callback lists (operations looked up on the target's type, arguments checked against the
/// operation's parameters), lists and structs. Problems are reported with the file and JSON pointer; a field with a
/// problem keeps its previous value.
class FieldReader {
public:
    FieldReader(std::string file, ContentErrors& errors, ReferenceScope& scope)
        : file_(std::move(file)), errors_(errors), scope_(scope) {}

    /// `fields` must be a JSON object of field name to value.
    void ReadObjectFields(Object& object, const nlohmann::json& fields, const std::string& pointer);
    /// The same for a struct instance of `type`.
    void ReadStructFields(void* instance, const reflect::TypeInfo& type, const nlohmann::json& fields,
                          const std::string& pointer);
    /// One value into the slot at `address`.
    void ReadSlot(const reflect::SlotInfo& slot, void* address, const nlohmann::json& value, const std::string& pointer);
    /// A fixed callback argument for a parameter of `param`'s kind.
    bool ReadArgument(const reflect::SlotInfo& param, const nlohmann::json& value, const std::string& pointer,
                      reflect::Value& out);
    /// A reference value to an object of `wanted` (null: any object, as callback targets are). False on error.
    bool ReadReference(const nlohmann::json& value, const reflect::TypeInfo* wanted, bool callbackTarget,
                       const std::string& pointer, Object*& out);

private:
    void ReadFields(void* instance, const reflect::TypeInfo& type, const nlohmann::json& fields, const std::string& pointer);
    void ReadCallbackList(const reflect::SlotInfo& slot, void* address, const nlohmann::json& value,
                          const std::string& pointer);
    bool ReadInteger(const reflect::SlotInfo& slot, const nlohmann::json& value, const std::string& pointer,
                     int64_t& asSigned, uint64_t& asUnsigned);
    bool ReadEnum(const reflect::SlotInfo& slot, const nlohmann::json& value, const std::string& pointer, int32_t& out);
    void Error(const std::string& pointer, std::string message) { errors_.push_back({file_, pointer, std::move(message)}); }

    std::string file_;
    ContentErrors& errors_;
    ReferenceScope& scope_;
};

/// Whether an operation parameter accepts what a callback list passes at that position.
[[nodiscard]] bool ArgumentFits(const reflect::SlotInfo& param, const reflect::SlotInfo& passed);
/// A parameter or argument kind for messages, with its type ("reference to Collider", "int").
[[nodiscard]] std::string DescribeSlot(const reflect::SlotInfo& slot);

}  // namespace platform::content
