#pragma once
#include <filesystem>

#include "platform/content/ContentSource.h"

namespace platform::content {

/// Content files in a directory on disk; error lines name them by the directory as given plus the relative path.
class DirectorySource final : public ContentSource {
public:
    explicit DirectorySource(std::filesystem::path root) : root_(std::move(root)) {}
    [[nodiscard]] std::optional<std::string> Read(const std::string& relativePath) const override;
    [[nodiscard]] std::vector<std::string> List(const std::string& folder, const std::string& suffix) const override;
    [[nodiscard]] std::string DisplayName(const std::string& relativePath) const override;
    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace platform::content
