#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

/// Persistent 32-bit int values by string key; every write is durable on its own.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The stored value, or `defaultValue` when the key is absent.
    [[nodiscard]] virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    /// Removes the key; absent keys are ignored.
    virtual void DeleteKey(std::string_view key) = 0;
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
};

}  // namespace platform
