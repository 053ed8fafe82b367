/*
 * Serves content files from a directory tree on disk. The filesystem queries use error_code
 * overloads, so a missing or unreadable file comes back as nothing, and a missing folder as an
 * empty list.
 */
#include "platform/content/DirectorySource.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::content {

namespace {
// Larger files are refused before reading; authored content is far below this.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
}  // namespace

std::optional<std::string> DirectorySource::Read(const std::string& relativePath) const {
    std::error_code ec;
    const std::filesystem::path file = root_ / relativePath;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    // Binary mode keeps the bytes as stored, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets failbit on `text`, not badbit on `in`, so it is returned as an empty
    // string and not as a missing file.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::vector<std::string> DirectorySource::List(const std::string& folder, const std::string& suffix) const {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path base = root_ / folder;
    if (!std::filesystem::is_directory(base, ec)) return out;
    for (std::filesystem::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Made relative to root_, not to `base`, so the result keeps its folder and can be given
        // straight to Read.
        std::string rel = std::filesystem::relative(it->path(), root_, ec).generic_string();
        if (ec) continue;
        if (rel.size() >= suffix.size() && rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(std::move(rel));
    }
    // Directory iteration has no fixed order; sorting gives the same order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string DirectorySource::DisplayName(const std::string& relativePath) const {
    return (root_ / relativePath).generic_string();
}

}  // namespace platform::content
