#pragma once
#include <map>

#include "platform/content/ContentSource.h"

namespace platform::content {

/// Content files held in memory, for tests, tools and fuzzing; error lines name them "content/<path>".
class MemorySource final : public ContentSource {
public:
    /// Adds or replaces a file.
    void Set(const std::string& relativePath, std::string text) {
        files_[relativePath] = std::move(text);
        versions_[relativePath] = ++changes_;
    }
    void Remove(const std::string& relativePath) {
        files_.erase(relativePath);
        versions_.erase(relativePath);
    }
    [[nodiscard]] Result<std::string> Read(const std::string& relativePath) const override;
    [[nodiscard]] std::vector<std::string> List(const std::string& folder, const std::string& suffix) const override;
    [[nodiscard]] std::string DisplayName(const std::string& relativePath) const override {
        return "content/" + relativePath;
    }
    /// A counter bumped by every Set, so replacing a file (even with the same text) gives it a new stamp.
    [[nodiscard]] std::optional<ContentStamp> Stamp(const std::string& relativePath) const override {
        auto it = versions_.find(relativePath);
        if (it == versions_.end()) return std::nullopt;
        return ContentStamp{it->second, 0};
    }

private:
    std::map<std::string, std::string> files_;
    std::map<std::string, std::uint64_t> versions_;
    std::uint64_t changes_ = 0;
};

}  // namespace platform::content
