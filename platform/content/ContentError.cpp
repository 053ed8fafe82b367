/*
 * Formats content errors as text, one line per error, with "/" shown in place of an empty pointer.
 */
#include "platform/content/ContentError.h"

namespace platform::content {

std::string ContentError::ToString() const {
    return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + message;
}

std::string FormatErrors(const ContentErrors& errors) {
    std::string out;
    for (const auto& e : errors) out += e.ToString() + "\n";
    return out;
}

}  // namespace platform::content
