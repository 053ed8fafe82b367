#pragma once
#include <map>

#include "platform/content/ContentSource.h"

namespace platform::content {

/// Content files held in memory, for tests, tools and fuzzing; error lines name them "content/<path>".
class MemorySource final : public ContentSource {
public:
    /// Adds or replaces a file.
    void Set(const std::string& relativePath, std::string text) { files_[relativePath] = std::move(text); }
    void Remove(const std::string& relativePath) { files_.erase(relativePath); }
    [[nodiscard]] Result<std::string> Read(const std::string& relativePath) const override;
    [[nodiscard]] std::vector<std::string> List(const std::string& folder, const std::string& suffix) const override;
    [[nodiscard]] std::string DisplayName(const std::string& relativePath) const override {
        return "content/" + relativePath;
    }

private:
    std::map<std::string, std::string> files_;
};

}  // namespace platform::content
