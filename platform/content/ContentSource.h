#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform::content {

/// Where content files come from. Paths are relative to the content root and use '/'.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    /// The file's text, or nothing when it does not exist or cannot be read.
    [[nodiscard]] virtual std::optional<std::string> Read(const std::string& relativePath) const = 0;
    /// Relative paths of every file under `folder` whose name ends in `suffix`, sorted.
    [[nodiscard]] virtual std::vector<std::string> List(const std::string& folder, const std::string& suffix) const = 0;
    /// How error lines name the file.
    [[nodiscard]] virtual std::string DisplayName(const std::string& relativePath) const = 0;
};

}  // namespace platform::content
