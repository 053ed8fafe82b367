#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataAsset.h"

namespace platform {

/// Owns the run's data assets, one per path; they live until the run ends.
class AssetDatabase {
public:
    explicit AssetDatabase(World& world) : world_(world) {}
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    /// Takes the asset, registers it under `path` (may be empty for code-made assets) and enables it.
    DataAsset& Add(std::unique_ptr<DataAsset> asset, std::string path = {});
    /// Creates, names and enables an asset of type T.
    template <class T>
    T& Create(std::string name, std::string path = {}) {
        auto asset = std::make_unique<T>();
        asset->SetName(std::move(name));
        return static_cast<T&>(Add(std::move(asset), std::move(path)));
    }
    [[nodiscard]] DataAsset* Find(std::string_view path) const;
    [[nodiscard]] const std::vector<std::unique_ptr<DataAsset>>& All() const { return assets_; }

    /// Registers an asset under `path` without enabling it yet; the loader fills its fields, then calls Enable.
    DataAsset& AddDisabled(std::unique_ptr<DataAsset> asset, std::string path);
    void Enable(DataAsset& asset);

private:
    World& world_;
    std::vector<std::unique_ptr<DataAsset>> assets_;
    std::map<std::string, DataAsset*, std::less<>> byPath_;
};

}  // namespace platform
