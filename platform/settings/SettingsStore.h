#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Persistent 32-bit int values by string key; every write is durable on its own.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The stored value, or `defaultValue` when the key is absent.
    [[nodiscard]] virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    /// Writes several values as one change: after a crash either all of them are stored or none. The default
    /// writes them one by one, for stores whose single writes cannot tear anything.
    virtual void SetInts(const std::vector<std::pair<std::string, int32_t>>& values) {
        for (const auto& [key, value] : values) SetInt(key, value);
    }
    /// Removes the key; absent keys are ignored.
    virtual void DeleteKey(std::string_view key) = 0;
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
};

}  // namespace platform
