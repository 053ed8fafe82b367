#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/ContentSource.h"

namespace platform::content {

/// content/project.json: layer names, the tags objects may carry, and the build's scene list.
class ProjectSettings {
public:
    /// Reads project.json from `source`; problems go to `errors` and leave the settings permissive (see IsLoaded).
    static ProjectSettings Load(const ContentSource& source, ContentErrors& errors);

    /// False when project.json was missing or broken: then any tag passes and layers must be numbers.
    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    [[nodiscard]] std::optional<int> LayerByName(std::string_view name) const;
    /// The first name given to a layer number, or empty.
    [[nodiscard]] std::string LayerName(int layer) const;
    [[nodiscard]] bool IsKnownTag(std::string_view tag) const;
    [[nodiscard]] const std::vector<std::string>& Scenes() const { return scenes_; }
    /// Position of `name` in the build's scene list, or -1.
    [[nodiscard]] int BuildIndexOf(std::string_view name) const;

    /// For code-made projects (tests, tools).
    void SetLayer(std::string name, int layer) {
        layers_[std::move(name)] = layer;
        loaded_ = true;
    }
    void AddTag(std::string tag) {
        tags_.insert(std::move(tag));
        loaded_ = true;
    }
    void AddScene(std::string name) {
        scenes_.push_back(std::move(name));
        loaded_ = true;
    }

private:
    bool loaded_ = false;
    std::map<std::string, int, std::less<>> layers_;
    std::set<std::string, std::less<>> tags_{"Untagged"};
    std::vector<std::string> scenes_;
};

}  // namespace platform::content
