#pragma once
#include <string_view>

namespace platform {

/// Reads `text` whole as a decimal float ("12", "-0.5", "1e3"); false for empty text, leading blanks or '+',
/// hexadecimal, "inf"/"nan", trailing characters, or a value outside float's range.
/// Works where the standard library has no floating-point from_chars (emscripten's libc++).
[[nodiscard]] bool ParseFloat(std::string_view text, float& out);

}  // namespace platform
