#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ParsedDocumentCache.h"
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
    /// The file's current version, or nothing when this source cannot tell (its documents are then never cached).
    [[nodiscard]] virtual std::optional<ContentStamp> Stamp(const std::string&) const { return std::nullopt; }
    /// Documents parsed from this source, shared by every loader that reads it; a loader checks Stamp first.
    [[nodiscard]] ParsedDocumentCache& Documents() const { return documents_; }

private:
    mutable ParsedDocumentCache documents_;
};

}  // namespace platform::content
