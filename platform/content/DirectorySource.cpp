/*
 * Serves content files from a folder on disk. Read resolves links first, then checks containment,
 * file type and size on the resolved path before it opens that same path, so the order of its
 * steps matters. List finds files by suffix, and Stamp gives the size and time that let a parsed
 * document be reused. The disk queries take an error_code, so their failures come back as a failed
 * Result, a shorter list or nullopt rather than as filesystem exceptions.
 */
#include "platform/content/DirectorySource.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::content {

namespace {

namespace fs = std::filesystem;

// True when `path` is `folder` or lies below it; both must be real (canonical) paths.
bool IsInside(const fs::path& path, const fs::path& folder) {
    // Comparing whole components rather than characters keeps "/data/content2" from counting as
    // inside "/data/content".
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) break;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

}  // namespace

Result<std::string> DirectorySource::Read(const std::string& relativePath) const {
    const std::string name = DisplayName(relativePath);
    std::error_code ec;
    const fs::path file = root_ / relativePath;
    const fs::file_status own = fs::symlink_status(file, ec);
    // symlink_status looks at the link itself, so a link with a missing target passes this test
    // and gets its own message below.
    if (own.type() == fs::file_type::not_found) return Fail(ErrorCode::NotFound, name, "missing file");
    // Every link on the way (the file's own or a folder's) is resolved before the containment check.
    const fs::path real = fs::canonical(file, ec);
    if (ec) {
        const bool dangling = ec == std::errc::no_such_file_or_directory;
        return Fail(dangling ? ErrorCode::NotFound : ErrorCode::Unreadable, name,
                    dangling ? "is a symbolic link to a file that does not exist"
                             : "cannot be resolved (" + ec.message() + ")");
    }
    // The root may itself be reached through a link, so it is resolved too; otherwise the
    // component comparison would reject files that do lie inside it.
    const fs::path realRoot = fs::canonical(root_, ec);
    if (ec) return Fail(ErrorCode::NotFound, name, "the content folder cannot be resolved (" + ec.message() + ")");
    if (!IsInside(real, realRoot))
        return Fail(ErrorCode::Unreadable, name,
                    "is a symbolic link to '" + real.generic_string() + "', outside the content folder");
    const fs::file_status status = fs::status(real, ec);
    if (status.type() == fs::file_type::directory)
        return Fail(ErrorCode::Unreadable, name, "is a directory, not a file");
    if (status.type() != fs::file_type::regular) return Fail(ErrorCode::Unreadable, name, "is not a regular file");
    const std::uintmax_t size = fs::file_size(real, ec);
    if (ec) return Fail(ErrorCode::Unreadable, name, "cannot be read (" + ec.message() + ")");
    // Checking the size before opening avoids reading an oversized file into memory.
    if (size > kMaxFileBytes)
        return Fail(ErrorCode::Unreadable, name,
                    "is larger than " + std::to_string(kMaxFileBytes) + " bytes (" + std::to_string(size) + " bytes)");
    std::ifstream in(real, std::ios::binary);
    if (!in) return Fail(ErrorCode::Unreadable, name, "cannot be opened for reading");
    std::ostringstream text;
    text << in.rdbuf();
    // For an empty file the insertion sets failbit on `text` but not badbit on `in`, so the result
    // is an empty string, not an error.
    if (in.bad()) return Fail(ErrorCode::Unreadable, name, "cannot be read");
    std::string bytes = text.str();
    // A file that grew after its size was checked is still refused.
    if (bytes.size() > kMaxFileBytes)
        return Fail(ErrorCode::Unreadable, name, "is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return bytes;
}

std::vector<std::string> DirectorySource::List(const std::string& folder, const std::string& suffix) const {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path base = root_ / folder;
    if (!fs::is_directory(base, ec)) return out;
    // Links to folders are not followed, so the listing never leaves the directory.
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_type type = it->symlink_status(ec).type();
        if (type != fs::file_type::regular && type != fs::file_type::symlink) continue;
        // A link to a file, or one whose target is missing, stays in the list, so a later Read can
        // report what is wrong with it.
        if (type == fs::file_type::symlink && it->is_directory(ec)) continue;
        // Lexical, so a link is named where it lies rather than where it points.
        std::string rel = it->path().lexically_relative(root_).generic_string();
        if (rel.empty() || rel.rfind("..", 0) == 0) continue;
        if (rel.size() >= suffix.size() && rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(std::move(rel));
    }
    // Directory iteration order is unspecified, so sorting is what makes the order of results
    // repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<ContentStamp> DirectorySource::Stamp(const std::string& relativePath) const {
    std::error_code ec;
    const fs::path file = root_ / relativePath;
    const fs::file_status own = fs::symlink_status(file, ec);
    // A path that is itself a link gets no stamp, since symlink_status reports the link's own
    // type; its documents are therefore not cached.
    if (ec || own.type() != fs::file_type::regular) return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    const fs::file_time_type modified = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return ContentStamp{static_cast<std::uint64_t>(size),
                        static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

std::string DirectorySource::DisplayName(const std::string& relativePath) const {
    return (root_ / relativePath).generic_string();
}

}  // namespace platform::content
