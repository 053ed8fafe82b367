#pragma once
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace platform::content {

/// Where content files come from. Paths are relative to the content root and use '/'.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    /// The file's text, or why not: NotFound with "missing file" when there is no such file, otherwise the reason
    /// (too large, a link out of the content folder, ...) as the source knows it; `where` is the display name.
    [[nodiscard]] virtual Result<std::string> Read(const std::string& relativePath) const = 0;
    /// Relative paths of every file under `folder` whose name ends in `suffix`, sorted.
    [[nodiscard]] virtual std::vector<std::string> List(const std::string& folder, const std::string& suffix) const = 0;
    /// How error lines name the file.
    [[nodiscard]] virtual std::string DisplayName(const std::string& relativePath) const = 0;
};

}  // namespace platform::content
