#pragma once
#include <string>
#include <typeinfo>

namespace GameAssets::Scripts::Network {

/// The C++ name of `type`, namespaces included, with "." between the parts: "ZentroFramework.Network.Post".
[[nodiscard]] std::string TypeFullName(const std::type_info& type);

}  // namespace GameAssets::Scripts::Network
