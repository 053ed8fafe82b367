#pragma once
#include "platform/core/Object.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

class World;

/// A shared object that exists once for the whole run and survives scene loads; enabled when first loaded.
class DataAsset : public Object {
    RACER_OBJECT(DataAsset, Object)

public:
    /// Called once when the asset is loaded into the run.
    virtual void OnEnable() {}
    /// Called when the run ends.
    virtual void OnDisable() {}
    /// The run the asset belongs to; null before it is loaded.
    [[nodiscard]] World* GetWorld() const { return world_; }
    /// Path under content/ it was loaded from, or empty for assets made in code.
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    friend class AssetDatabase;
    World* world_ = nullptr;
    std::string path_;
};

}  // namespace platform
