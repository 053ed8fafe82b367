#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/core/Scene.h"

namespace platform::content {

class ContentLoader;

/// Writes scenes and object trees in the form the loader reads: every registered field of every component,
/// ids only where something refers to an object or component, references to data assets by path and to
/// templates by path (when a loader is given to name them). Template instances are written out in full.
/// A reference leaving the written objects that cannot be named is written as null and reported.
class SceneWriter {
public:
    explicit SceneWriter(const ContentLoader* loader = nullptr) : loader_(loader) {}

    /// The scene file's JSON; `file` names the output in error lines.
    [[nodiscard]] nlohmann::json WriteScene(const Scene& scene, const std::string& file, ContentErrors& errors);
    /// A template file's JSON for the tree at `root`.
    [[nodiscard]] nlohmann::json WriteTemplate(const SceneObject& root, const std::string& file, ContentErrors& errors);
    /// Writes the scene file to disk (pretty-printed); false with errors when it cannot.
    bool SaveScene(const Scene& scene, const std::filesystem::path& path, ContentErrors& errors);

private:
    nlohmann::json WriteTrees(const std::vector<const SceneObject*>& roots, const std::string& file,
                              const std::string& pointer, ContentErrors& errors);
    const ContentLoader* loader_;
};

}  // namespace platform::content
