#pragma once
#include <filesystem>
#include <memory>
#include <ostream>

#include "platform/content/ContentError.h"
#include "platform/content/ContentSource.h"

namespace platform::content {

/// What a validation run found.
struct ValidationReport {
    ContentErrors errors;
    int assets = 0;
    int templates = 0;
    int scenes = 0;

    [[nodiscard]] bool Ok() const { return errors.empty(); }
    /// "content OK: N assets, M templates, K scenes".
    [[nodiscard]] std::string Summary() const;
};

/// Reads every content file (project.json, every asset, template and scene) without making anything live, and
/// checks every reference, type, field, operation and argument, and that each scene of the build exists.
[[nodiscard]] ValidationReport ValidateContent(std::shared_ptr<const ContentSource> source);
/// The same for a content directory on disk.
[[nodiscard]] ValidationReport ValidateContentDirectory(const std::filesystem::path& root);

/// For start-up: validates `root` and, when anything is wrong, writes each problem as a line to `err` and
/// returns false, so the game refuses to start.
[[nodiscard]] bool CheckContentAtStartup(const std::filesystem::path& root, std::ostream& err);

}  // namespace platform::content
