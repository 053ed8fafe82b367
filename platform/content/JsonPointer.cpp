/*
 * Builds JSON pointers one step at a time, each time returning a new string, so a caller can
 * extend the same parent for many siblings.
 */
#include "platform/content/JsonPointer.h"

namespace platform::content {

std::string PointerAppend(std::string_view pointer, std::string_view key) {
    std::string out(pointer);
    out += '/';
    // Escaping per character keeps added '~' signs from being escaped again: "a/b~c" becomes
    // "a~1b~0c".
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string PointerAppend(std::string_view pointer, size_t index) {
    std::string out(pointer);
    out += '/';
    out += std::to_string(index);
    return out;
}

}  // namespace platform::content
