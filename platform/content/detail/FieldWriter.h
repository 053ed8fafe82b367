#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/reflect/TypeInfo.h"

namespace platform::content {

/// How a saved file names the objects its fields refer to.
class ReferenceNamer {
public:
    virtual ~ReferenceNamer() = default;
    /// The reference JSON for `target` (never null here); reports and returns null when it cannot be named.
    virtual nlohmann::json Name(const Object& target, const std::string& pointer) = 0;
};

/// Writes registered fields to the JSON form FieldReader reads, for every field kind.
class FieldWriter {
public:
    explicit FieldWriter(ReferenceNamer& namer) : namer_(namer) {}

    /// Every registered field of the object, the bases' first.
    [[nodiscard]] nlohmann::json WriteObjectFields(const Object& object, const std::string& pointer);
    [[nodiscard]] nlohmann::json WriteSlot(const reflect::SlotInfo& slot, const void* address,
                                           const std::string& pointer);

private:
    nlohmann::json WriteFields(const void* instance, const reflect::TypeInfo& type, const std::string& pointer);
    nlohmann::json WriteCallbackList(const void* address, const std::string& pointer);
    nlohmann::json WriteArgument(const reflect::SlotInfo* param, const reflect::Value& value, const RefBase& object,
                                 const std::string& pointer);

    ReferenceNamer& namer_;
};

}  // namespace platform::content
