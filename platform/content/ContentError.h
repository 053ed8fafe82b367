#pragma once
#include <string>
#include <vector>

namespace platform::content {

/// One problem found in a content file: which file, where inside it (a JSON pointer), and what is wrong.
struct ContentError {
    std::string file;
    std::string pointer;  ///< JSON pointer into the file; empty for the whole file
    std::string message;

    /// "FILE: /json/pointer: message" (the whole file is shown as "/").
    [[nodiscard]] std::string ToString() const;
    bool operator==(const ContentError&) const = default;
};

using ContentErrors = std::vector<ContentError>;

/// Every error on its own line, each ending in a newline.
[[nodiscard]] std::string FormatErrors(const ContentErrors& errors);

}  // namespace platform::content
