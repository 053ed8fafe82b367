/*
 * Keeps integer settings in a map that lives as long as the object; lookups search by string_view
 * through the transparent comparator, and only SetInt builds a std::string from the key.
 */
#include "platform/settings/MemorySettingsStore.h"

namespace platform {

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void MemorySettingsStore::SetInt(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), value);
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
    if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

}  // namespace platform
