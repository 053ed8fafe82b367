#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform::content {

/// One version of a content file: equal stamps mean the file has not changed since it was read.
struct ContentStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool operator==(const ContentStamp&) const = default;
};

/// Parsed documents of one content source by relative path, each valid while its file keeps the stamp it was read
/// with. Holds only parsed JSON, never loaded objects, so any number of worlds may share it. Thread-safe.
class ParsedDocumentCache {
public:
    /// The document read at `stamp`, or null when none is cached or the file changed since.
    [[nodiscard]] std::shared_ptr<const nlohmann::json> Find(const std::string& relativePath,
                                                             const ContentStamp& stamp) const;
    /// Keeps `document` as the file's parsed text at `stamp`, replacing an older version.
    void Store(const std::string& relativePath, const ContentStamp& stamp,
               std::shared_ptr<const nlohmann::json> document);
    /// Forgets the file, e.g. when it could not be read.
    void Forget(const std::string& relativePath);

private:
    struct Entry {
        ContentStamp stamp;
        std::shared_ptr<const nlohmann::json> document;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace platform::content
