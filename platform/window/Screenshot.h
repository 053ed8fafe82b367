#pragma once
#include <string>

namespace platform {

/// Reads the current framebuffer (width x height from the lower-left corner) and writes it as an RGB PNG,
/// top row first. Returns an empty string on success, else the error.
[[nodiscard]] std::string WriteFramebufferPng(const std::string& path, int width, int height);

}  // namespace platform
