#pragma once
#include <vector>

#include "vehicle/CollectablePart.h"

/// The saw part: mounted at scale 1.5 with every blade spinning at 895 degrees per second, also after a drop.
class SawContainer : public CollectablePart {
    RACER_OBJECT(SawContainer, CollectablePart)

public:
    /// The base mounting, then local scale 1.5 at once and an endless spin of each blade.
    void OnCollected(platform::SceneObject* parent) override;
    /// The base drop alone; the blade spins go on.
    void OnDropped() override;

    /// The blades, each spun about its own X while mounted.
    [[nodiscard]] const std::vector<platform::Ref<platform::SceneObject>>& SawModels() const { return sawModels; }

private:
    std::vector<platform::Ref<platform::SceneObject>> sawModels;
};
