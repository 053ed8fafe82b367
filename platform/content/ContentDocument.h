#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"

namespace platform::content {

/// Deepest nesting of arrays and objects a content file may use.
inline constexpr int kMaxJsonDepth = 64;
/// Largest content file accepted, in bytes.
inline constexpr size_t kMaxDocumentBytes = 16u * 1024u * 1024u;

/// Parses a content file: size and nesting limits, JSON syntax, a top-level object and `"format"` equal to the
/// runtime's. Reports every problem into `errors` and returns nothing then; never throws.
[[nodiscard]] std::optional<nlohmann::json> ParseContentDocument(std::string_view text, const std::string& file,
                                                                 ContentErrors& errors);

/// Reports each key of `object` that is not in `allowed` ("comment" is always allowed); false if any was found.
bool CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed, const std::string& file,
               const std::string& pointer, ContentErrors& errors);

/// The JSON type name of a value for messages ("a string", "an array", ...).
[[nodiscard]] std::string DescribeJson(const nlohmann::json& value);

}  // namespace platform::content
