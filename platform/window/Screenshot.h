#pragma once
#include <string>

#include "platform/core/Result.h"

namespace platform {

/// Reads the current framebuffer (width x height from the lower-left corner) and writes it as an RGB PNG,
/// top row first. An empty framebuffer is a Usage error, a failed read-back Internal, a file that cannot be written
/// IoFailed naming `path`.
[[nodiscard]] Status WriteFramebufferPng(const std::string& path, int width, int height);

}  // namespace platform
