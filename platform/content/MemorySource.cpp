/*
 * Serves file text and folder listings from one in-memory map, keyed by relative path.
 */
#include "platform/content/MemorySource.h"

namespace platform::content {

Result<std::string> MemorySource::Read(const std::string& relativePath) const {
    auto it = files_.find(relativePath);
    if (it == files_.end()) return Fail(ErrorCode::NotFound, DisplayName(relativePath), "missing file");
    return it->second;
}

std::vector<std::string> MemorySource::List(const std::string& folder, const std::string& suffix) const {
    std::vector<std::string> out;
    // The trailing slash keeps "scenes2/a.json" out of folder "scenes"; files in subfolders do
    // match, and the map's order makes the result sorted.
    const std::string prefix = folder + "/";
    for (const auto& [path, text] : files_) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(path);
    }
    return out;
}

}  // namespace platform::content
