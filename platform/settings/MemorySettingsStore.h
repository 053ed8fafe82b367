#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/settings/SettingsStore.h"

namespace platform {

/// Settings held in memory for one run only: for tests, and the fallback when no settings file can be used.
class MemorySettingsStore final : public SettingsStore {
public:
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;

private:
    std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace platform
