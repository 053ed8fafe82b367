#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::content {

/// Appends an object key to a JSON pointer, escaping '~' and '/' as the pointer syntax requires.
[[nodiscard]] std::string PointerAppend(std::string_view pointer, std::string_view key);
/// Appends an array index to a JSON pointer.
[[nodiscard]] std::string PointerAppend(std::string_view pointer, size_t index);

}  // namespace platform::content
