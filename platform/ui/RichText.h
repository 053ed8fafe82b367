#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// A stretch of label text in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

/// Splits label text at its markup: `<color=#RRGGBB>`, `<color=#RRGGBBAA>` or `<color=NAME>` (white, black, red,
/// green, blue, yellow, orange, grey) until `</color>` (nested colours return to the outer one), with `base` as the
/// outermost colour, its alpha multiplying every run. Style tags (`b`, `i`, `u`, `s`, `size`, their closing forms)
/// are dropped; anything else in angle brackets, or an unclosed `<`, stays as text. Neighbouring runs of one colour
/// are merged and empty ones left out.
[[nodiscard]] std::vector<TextRun> ParseRichText(std::string_view text, Color base);
/// The same into `runs`, writing over the runs it holds so that their storage is reused.
void ParseRichText(std::string_view text, Color base, std::vector<TextRun>& runs);

}  // namespace platform
