#pragma once
#include <filesystem>

#include "platform/content/ContentSource.h"
#include "platform/core/Result.h"

namespace platform::content {

/// Content files in a directory on disk; error lines name them by the directory as given plus the relative path.
/// Symbolic links are followed only while they stay inside the directory (compared by real paths).
class DirectorySource final : public ContentSource {
public:
    /// Larger files are refused before reading; authored content is far below this.
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

    explicit DirectorySource(std::filesystem::path root) : root_(std::move(root)) {}
    /// The file's text, or why not: NotFound when there is no such file, Unreadable for a directory, a file larger
    /// than kMaxFileBytes ("larger than N bytes"), a link whose real path is outside the directory or missing, or
    /// a failed read; `where` is the display name.
    [[nodiscard]] Result<std::string> Read(const std::string& relativePath) const override;
    /// Names are relative to the directory as spelled, never through a link's target.
    [[nodiscard]] std::vector<std::string> List(const std::string& folder, const std::string& suffix) const override;
    [[nodiscard]] std::string DisplayName(const std::string& relativePath) const override;
    /// Size and modification time of a regular file; nothing for a symbolic link (always read through Read's checks)
    /// or a file that cannot be examined.
    [[nodiscard]] std::optional<ContentStamp> Stamp(const std::string& relativePath) const override;
    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace platform::content
