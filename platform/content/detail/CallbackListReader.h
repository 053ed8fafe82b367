#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/detail/FieldReader.h"
#include "platform/reflect/TypeInfo.h"

namespace platform::content {

/// Sets a callback list from JSON: each entry's target is resolved, its operation looked up on the target's type,
/// and its arguments checked against what the list passes, or read as one fixed argument. Entries with a problem are
/// reported with the file and JSON pointer and left out.
class CallbackListReader {
public:
    explicit CallbackListReader(FieldReader& fields) : fields_(fields) {}

    /// `address` is a `CallbackList<...>` described by `slot`; its wired entries are replaced.
    void Read(const reflect::SlotInfo& slot, void* address, const nlohmann::json& value, const std::string& pointer);
    /// A fixed callback argument for a parameter of `param`'s kind.
    bool ReadArgument(const reflect::SlotInfo& param, const nlohmann::json& value, const std::string& pointer,
                      reflect::Value& out);

private:
    /// An argument of one of the value-type table's types; those carried by address cannot be written in content.
    template <class T, reflect::Carried how>
    bool ReadPlainArgument(const reflect::SlotInfo& param, const nlohmann::json& value, const std::string& pointer,
                           reflect::Value& out);

    FieldReader& fields_;
};

/// Whether an operation parameter accepts what a callback list passes at that position.
[[nodiscard]] bool ArgumentFits(const reflect::SlotInfo& param, const reflect::SlotInfo& passed);

}  // namespace platform::content
