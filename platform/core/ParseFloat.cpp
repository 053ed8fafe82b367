/*
 * Parses a whole string as a float by filtering its characters first and then letting strtof judge
 * the grammar.
 */
#include "platform/core/ParseFloat.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    // strtof also takes blanks, '+', hexadecimal and inf/nan, which a decimal number never holds.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E')) return false;
    if (text.front() != '-' && text.front() != '.' && (text.front() < '0' || text.front() > '9')) return false;
    // strtof needs a terminating null, which a string_view does not promise.
    const std::string terminated(text);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(terminated.c_str(), &end);
    // An early end rejects text such as "1e" or "1-2"; out is left untouched on failure.
    if (end != terminated.c_str() + terminated.size() || errno == ERANGE || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace platform
