#pragma once
#include <vector>

#include "platform/core/DataAsset.h"

namespace ZentroFramework::Game {

/// An authored list of data assets, kept together so that they are loaded with it.
class Managers final : public platform::DataAsset {
    RACER_OBJECT(Managers, platform::DataAsset)

public:
    [[nodiscard]] const std::vector<platform::Ref<platform::DataAsset>>& GetManagers() const { return managers; }

private:
    std::vector<platform::Ref<platform::DataAsset>> managers;
};

}  // namespace ZentroFramework::Game
