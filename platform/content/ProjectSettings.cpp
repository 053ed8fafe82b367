/*
 * Turns the project's JSON file into layer, tag and scene lookups. Load carries on past a bad
 * entry, so one run can report several problems, and it fills a separate object that is handed
 * back only when the sections hold no errors; otherwise the caller gets the defaults. The lookups
 * then read what Load or the setters stored, and a scene's position in the list serves as its
 * build index.
 */
#include "platform/content/ProjectSettings.h"

#include <algorithm>

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/JsonPointer.h"

namespace platform::content {

ProjectSettings ProjectSettings::Load(const ContentSource& source, ContentErrors& errors) {
    ProjectSettings project;
    const std::string relative(kProjectFile);
    const std::string file = source.DisplayName(relative);
    Result<std::string> text = source.Read(relative);
    if (!text) {
        errors.push_back({file, "",
                          text.Code() == ErrorCode::NotFound
                              ? "missing project file (layers, tags and the build's scene list)"
                              : text.Errors().front().message});
        return project;
    }
    // The list may already hold errors from other files, so success is judged by growth: entering
    // with 2 errors and still having 2 after the sections means this file added none.
    const size_t before = errors.size();
    auto doc = ParseContentDocument(*text, file, errors);
    if (!doc) return project;
    CheckKeys(*doc, {"format", "layers", "tags", "scenes"}, file, "", errors);

    ProjectSettings parsed;
    if (auto layers = doc->find("layers"); layers != doc->end()) {
        if (!layers->is_object()) {
            errors.push_back(
                {file, "/layers", "expected an object of layer name to number, got " + DescribeJson(*layers)});
        } else {
            for (auto it = layers->begin(); it != layers->end(); ++it) {
                // The key "comment" is a note inside the object: its value is not checked, and no
                // layer can have that name.
                if (it.key() == "comment") continue;
                const std::string pointer = PointerAppend("/layers", it.key());
                // The type test must come first, because get would throw on a string. A float such
                // as 3.0 is refused, and an unsigned value too big for int64_t turns negative and
                // fails the range test. Two names may share a number.
                if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
                    errors.push_back({file, pointer, "a layer number must be an integer from 0 to 31"});
                else if (it.key().empty()) errors.push_back({file, pointer, "a layer name may not be empty"});
                else parsed.layers_[it.key()] = static_cast<int>(it->get<int64_t>());
            }
        }
    }
    if (auto tags = doc->find("tags"); tags != doc->end()) {
        if (!tags->is_array()) {
            errors.push_back({file, "/tags", "expected an array of tag names, got " + DescribeJson(*tags)});
        } else {
            for (size_t i = 0; i < tags->size(); ++i) {
                const auto& t = (*tags)[i];
                if (!t.is_string() || t.get<std::string>().empty())
                    errors.push_back({file, PointerAppend("/tags", i), "a tag must be a non-empty string"});
                else parsed.tags_.insert(t.get<std::string>());
            }
        }
    }
    parsed.tags_.insert("Untagged");
    if (auto scenes = doc->find("scenes"); scenes != doc->end()) {
        if (!scenes->is_array()) {
            errors.push_back({file, "/scenes", "expected an array of scene names, got " + DescribeJson(*scenes)});
        } else {
            for (size_t i = 0; i < scenes->size(); ++i) {
                const auto& s = (*scenes)[i];
                const std::string pointer = PointerAppend("/scenes", i);
                if (!s.is_string()) {
                    errors.push_back({file, pointer, "a scene name must be a string"});
                    continue;
                }
                const std::string name = s.get<std::string>();
                if (std::string why = CheckContentPath(name); !why.empty() || name.find('/') != std::string::npos)
                    errors.push_back({file, pointer, "invalid scene name \"" + name + "\""});
                else if (parsed.BuildIndexOf(name) >= 0)
                    errors.push_back({file, pointer, "scene \"" + name + "\" is listed twice"});
                else parsed.scenes_.push_back(name);
            }
        }
    }
    if (errors.size() != before) return project;
    // Set before the scene list is checked for being absent or empty, so IsLoaded can be true
    // although an error was added.
    parsed.loaded_ = true;
    // The game starts the build's first scene: without one there is nothing it could run. The layers and tags
    // still hold, so the other files are checked against them.
    if (auto scenes = doc->find("scenes"); scenes == doc->end())
        errors.push_back({file, "", "missing \"scenes\" (the build's scene list; the game starts the first)"});
    else if (scenes->empty())
        errors.push_back({file, "/scenes", "the build's scene list is empty (the game starts the first scene listed)"});
    return parsed;
}

std::optional<int> ProjectSettings::LayerByName(std::string_view name) const {
    auto it = layers_.find(name);
    if (it == layers_.end()) return std::nullopt;
    return it->second;
}

// Walks the map in name order, not file order: if "Enemy" and "Mob" are both 5, LayerName(5) gives
// "Enemy".
std::string ProjectSettings::LayerName(int layer) const {
    for (const auto& [name, number] : layers_)
        if (number == layer) return name;
    return {};
}

// Passing every tag while unloaded keeps a broken project file from also failing each tagged
// object.
bool ProjectSettings::IsKnownTag(std::string_view tag) const { return !loaded_ || tags_.find(tag) != tags_.end(); }

int ProjectSettings::BuildIndexOf(std::string_view name) const {
    auto it = std::find(scenes_.begin(), scenes_.end(), name);
    return it == scenes_.end() ? -1 : static_cast<int>(it - scenes_.begin());
}

}  // namespace platform::content
