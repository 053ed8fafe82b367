/*
 * Turns a runtime type into a readable dotted name.
 */
#include "framework/network/TypeFullName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace GameAssets::Scripts::Network {

std::string TypeFullName(const std::type_info& type) {
    int status = 0;
    // The demangler returns malloc memory, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw implementation name is used.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Only a double colon becomes a dot: "A::B" gives "A.B", and a single ':' is copied as it
        // is.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

}  // namespace GameAssets::Scripts::Network
