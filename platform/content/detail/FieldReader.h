#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/detail/ReferenceScope.h"
#include "platform/reflect/TypeInfo.h"

namespace platform::content {

/// Sets registered fields from JSON through the type registry, for every field kind: range-checked integers, enums
/// by name, references, lists and structs; callback lists go through CallbackListReader. Problems are reported with the
/// file and JSON pointer; a field with a problem keeps its previous value.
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
    void ReadSlot(const reflect::SlotInfo& slot, void* address, const nlohmann::json& value,
                  const std::string& pointer);
    /// A reference value to an object of `wanted` (null: any object, as callback targets are). False on error.
    bool ReadReference(const nlohmann::json& value, const reflect::TypeInfo* wanted, bool callbackTarget,
                       const std::string& pointer, Object*& out);

    /// An integer in the slot's range, as both signednesses. False (and an error) when it is not one or does not fit.
    bool ReadInteger(const reflect::SlotInfo& slot, const nlohmann::json& value, const std::string& pointer,
                     int64_t& asSigned, uint64_t& asUnsigned);
    /// An enum value by its name. False (and an error naming the values) otherwise.
    bool ReadEnum(const reflect::SlotInfo& slot, const nlohmann::json& value, const std::string& pointer, int32_t& out);
    void Error(const std::string& pointer, std::string message) {
        errors_.push_back({file_, pointer, std::move(message)});
    }
    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] ContentErrors& Errors() { return errors_; }

private:
    /// A field of one of the value-type table's types.
    template <class T>
    void ReadPlainSlot(const reflect::SlotInfo& slot, void* address, const nlohmann::json& value,
                       const std::string& pointer);
    /// Reports a file name of a FileIn field that leaves its folder or names no readable file there.
    void CheckNamedFile(const std::string& folder, const std::string& name, const std::string& pointer);
    /// False (and an error) when a bounded field's number or list length is outside its range.
    bool WithinRange(const reflect::FieldInfo& field, const nlohmann::json& value, const std::string& pointer);
    void ReadFields(void* instance, const reflect::TypeInfo& type, const nlohmann::json& fields,
                    const std::string& pointer);

    std::string file_;
    ContentErrors& errors_;
    ReferenceScope& scope_;
};

/// Reports each field of `type` marked required that `fields` (the JSON object of an instance's field values, or
/// null when the instance has none) does not set; `pointer` is where that object is, or would be.
void CheckRequiredFields(const reflect::TypeInfo& type, const nlohmann::json* fields, const std::string& file,
                         const std::string& pointer, ContentErrors& errors);
/// A parameter or argument kind for messages, with its type ("reference to Collider", "int").
[[nodiscard]] std::string DescribeSlot(const reflect::SlotInfo& slot);

}  // namespace platform::content
