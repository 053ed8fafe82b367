/*
 * Keeps data assets in an owning list with a path index pointing into it; Add registers an asset,
 * then enables it.
 */
#include "platform/core/AssetDatabase.h"

namespace platform {

// Runs while every asset still exists; the list frees them afterwards.
AssetDatabase::~AssetDatabase() {
    for (auto& asset : assets_) asset->OnDisable();
}

DataAsset& AssetDatabase::AddDisabled(std::unique_ptr<DataAsset> asset, std::string path) {
    DataAsset& ref = *asset;
    ref.world_ = &world_;
    ref.path_ = path;
    // Assets without a path stay owned, but Find cannot reach them.
    if (!path.empty()) byPath_[std::move(path)] = &ref;
    assets_.push_back(std::move(asset));
    return ref;
}

void AssetDatabase::Enable(DataAsset& asset) { asset.OnEnable(); }

DataAsset& AssetDatabase::Add(std::unique_ptr<DataAsset> asset, std::string path) {
    DataAsset& ref = AddDisabled(std::move(asset), std::move(path));
    Enable(ref);
    return ref;
}

DataAsset* AssetDatabase::Find(std::string_view path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
}

}  // namespace platform
