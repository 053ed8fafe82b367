/*
 * Keeps parsed JSON per path under one mutex; a lookup succeeds only when the caller's stamp
 * equals the stored one.
 */
#include "platform/content/ParsedDocumentCache.h"

#include <nlohmann/json.hpp>

namespace platform::content {

std::shared_ptr<const nlohmann::json> ParsedDocumentCache::Find(const std::string& relativePath,
                                                                const ContentStamp& stamp) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(relativePath);
    // An outdated entry reads as null but stays in the map until Store replaces it or Forget drops
    // it.
    if (it == entries_.end() || !(it->second.stamp == stamp)) return nullptr;
    // The returned pointer shares ownership, so the document outlives a later Store or Forget.
    return it->second.document;
}

void ParsedDocumentCache::Store(const std::string& relativePath, const ContentStamp& stamp,
                                std::shared_ptr<const nlohmann::json> document) {
    std::lock_guard lock(mutex_);
    entries_[relativePath] = Entry{stamp, std::move(document)};
}

void ParsedDocumentCache::Forget(const std::string& relativePath) {
    std::lock_guard lock(mutex_);
    entries_.erase(relativePath);
}

}  // namespace platform::content
