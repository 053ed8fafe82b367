/*
 * Checks that a path can be read before other code relies on it, giving a diagnostic with the path
 * and a reason instead of throwing. Both checks first ask for the status, then the kind, and
 * finally open the path, since only opening shows whether access is granted.
 */
#include "app/ReadablePath.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace app {

namespace {

platform::Status CannotRead(platform::ErrorCode code, const std::string& path, const std::string& reason) {
    return platform::Fail(code, path, "cannot read: " + reason);
}

/// The status of `path`, or why there is none.
platform::Result<std::filesystem::file_status> StatusOf(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before the error code, which an implementation may also set for a missing path;
    // otherwise NotFound would be reported as Unreadable.
    if (status.type() == std::filesystem::file_type::not_found)
        return CannotRead(platform::ErrorCode::NotFound, path, "no such file or directory").Forward();
    if (ec) return CannotRead(platform::ErrorCode::Unreadable, path, ec.message()).Forward();
    return status;
}

// Lowers only the first letter, so that "Permission denied" reads on after "cannot read: ".
std::string Lowercase(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

platform::Status CheckReadableFile(const std::string& path) {
    auto status = StatusOf(path);
    if (!status) return status.Forward();
    // Refused explicitly, because opening a directory as a stream can succeed on some platforms.
    if (std::filesystem::is_directory(*status))
        return CannotRead(platform::ErrorCode::Unreadable, path, "is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) return CannotRead(platform::ErrorCode::Unreadable, path, Lowercase(std::strerror(errno)));
    return {};
}

platform::Status CheckReadableDirectory(const std::string& path) {
    auto status = StatusOf(path);
    if (!status) return status.Forward();
    if (!std::filesystem::is_directory(*status))
        return CannotRead(platform::ErrorCode::Unreadable, path, "not a directory");
    std::error_code ec;
    std::filesystem::directory_iterator listing(path, ec);
    if (ec) return CannotRead(platform::ErrorCode::Unreadable, path, Lowercase(ec.message()));
    return {};
}

}  // namespace app
