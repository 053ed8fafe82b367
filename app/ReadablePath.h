#pragma once
#include <string>

#include "platform/core/Result.h"

namespace app {

/// Checks that `path` names a file that can be opened for reading; the failure names the path once, with the reason
/// ("cannot read: no such file or directory", NotFound; "cannot read: is a directory", Unreadable; ...).
[[nodiscard]] platform::Status CheckReadableFile(const std::string& path);

/// Checks that `path` names a directory that can be listed, with the same wording as CheckReadableFile.
[[nodiscard]] platform::Status CheckReadableDirectory(const std::string& path);

}  // namespace app
