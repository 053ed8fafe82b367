/*
 * Turns live object trees into JSON in three passes over the same trees: every object and
 * component is given an id, the trees are written with references resolved to those ids, and ids
 * that nothing referred to are removed at the end. One namer carries the ids and the record of
 * used ones through all three passes. Scenes and templates share this path and differ in the
 * document wrapped around it. Problems are appended to the caller's error list while writing goes
 * on, and saving to disk adds a temporary file that is renamed over the target.
 */
#include "platform/content/SceneWriter.h"

#include <fstream>
#include <set>

#include "platform/content/ContentLoader.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/JsonPointer.h"
#include "platform/content/detail/ContentValues.h"
#include "platform/content/detail/FieldWriter.h"
#include "platform/core/Component.h"

namespace platform::content {

using nlohmann::json;

namespace {

// Holds the ids for one WriteTrees call and decides how a reference is written. Ids are keyed by
// address, so the trees must stay alive and unchanged while it is in use.
class TreeNamer final : public ReferenceNamer {
public:
    TreeNamer(const ContentLoader* loader, std::string file, ContentErrors& errors)
        : loader_(loader), file_(std::move(file)), errors_(errors) {}

    // Numbers parents before children, with separate counters for objects and components: a root
    // with two components and one child gives o1, c1, c2, then o2. The counters run on across
    // roots, so ids are unique within the whole document.
    void Assign(const SceneObject& object) {
        ids_[&object] = "o" + std::to_string(++objects_);
        for (const auto& c : object.Components()) ids_[c.get()] = "c" + std::to_string(++components_);
        for (const auto& child : object.Children()) Assign(*child);
    }
    // Throws std::out_of_range for an object that was never assigned, so Assign must cover a tree
    // before it is written.
    [[nodiscard]] const std::string& IdOf(const Object& o) const { return ids_.at(&o); }
    [[nodiscard]] bool IsUsed(const std::string& id) const { return used_.count(id) != 0; }

    // Tries the written trees first, then an asset path, then a template path. `pointer` only
    // serves to locate the reference in an error.
    json Name(const Object& target, const std::string& pointer) override {
        if (auto it = ids_.find(&target); it != ids_.end()) {
            // This mark is what keeps the target's id from being removed by DropUnusedIds.
            used_.insert(it->second);
            return json{{dynamic_cast<const SceneObject*>(&target) ? "object" : "component", it->second}};
        }
        // An asset is settled in this branch either way; one without a path never reaches the
        // template lookup.
        if (auto* asset = dynamic_cast<const DataAsset*>(&target)) {
            if (!asset->Path().empty()) return json{{"asset", asset->Path()}};
            errors_.push_back(
                {file_, pointer, "asset \"" + asset->Name() + "\" was made in code and has no path; written as null"});
            return nullptr;
        }
        // Without a loader, a reference to a template ends in the error below.
        if (loader_) {
            std::string path = loader_->TemplatePathOf(target);
            if (!path.empty()) return json{{"template", path}};
        }
        errors_.push_back({file_, pointer,
                           "reference to \"" + target.Name() + "\" (" + target.GetType().name +
                               ") leaves the written objects; written as null"});
        return nullptr;
    }

private:
    const ContentLoader* loader_;
    std::string file_;
    ContentErrors& errors_;
    std::map<const Object*, std::string> ids_;
    std::set<std::string> used_;
    int objects_ = 0;
    int components_ = 0;
};

// `pointer` is the JSON pointer of this object in the finished document, extended on the way down
// for error lines, for example "/objects/0/components/1/fields".
json WriteObject(const SceneObject& object, TreeNamer& namer, FieldWriter& fields, const std::string& pointer) {
    json out = json::object();
    // The id is written for every object at this stage, because a tree written later may still
    // refer to it.
    out["id"] = namer.IdOf(object);
    out["name"] = object.Name();
    // From here on a key is written only when the value differs from the default it is compared
    // with, so a missing key stands for that default. An object with default settings and no
    // components or children has just an id and a name.
    if (object.Tag() != "Untagged") out["tag"] = object.Tag();
    if (object.Layer() != 0) out["layer"] = object.Layer();
    if (!object.ActiveSelf()) out["active"] = false;
    if (object.LocalPosition() != Vec3::Zero()) out["position"] = WriteVec3(object.LocalPosition());
    if (object.LocalRotation() != Quat::Identity()) out["rotation"] = WriteRotation(object.LocalRotation());
    if (object.LocalScale() != Vec3::One()) out["scale"] = WriteVec3(object.LocalScale());
    if (!object.Components().empty()) {
        json components = json::array();
        // No component is skipped, so index i is also its place in the JSON array and the error
        // pointer stays true.
        for (size_t i = 0; i < object.Components().size(); ++i) {
            const Component& c = *object.Components()[i];
            const std::string p = PointerAppend(PointerAppend(pointer, "components"), i);
            json entry = json::object();
            entry["id"] = namer.IdOf(c);
            entry["type"] = c.GetType().name;
            if (!c.Enabled()) entry["enabled"] = false;
            entry["fields"] = fields.WriteObjectFields(c, PointerAppend(p, "fields"));
            components.push_back(std::move(entry));
        }
        out["components"] = std::move(components);
    }
    if (object.ChildCount() > 0) {
        json children = json::array();
        for (size_t i = 0; i < object.ChildCount(); ++i)
            children.push_back(
                WriteObject(*object.Child(i), namer, fields, PointerAppend(PointerAppend(pointer, "children"), i)));
        out["children"] = std::move(children);
    }
    return out;
}

// Needs every tree to be written first, since only then is the set of used ids complete.
void DropUnusedIds(json& object, const TreeNamer& namer) {
    if (auto id = object.find("id"); id != object.end() && !namer.IsUsed(id->get<std::string>())) object.erase(id);
    if (auto components = object.find("components"); components != object.end())
        for (auto& c : *components)
            if (auto id = c.find("id"); id != c.end() && !namer.IsUsed(id->get<std::string>())) c.erase(id);
    if (auto children = object.find("children"); children != object.end())
        for (auto& child : *children) DropUnusedIds(child, namer);
}

}  // namespace

json SceneWriter::WriteTrees(const std::vector<const SceneObject*>& roots, const std::string& file,
                             const std::string& pointer, ContentErrors& errors) {
    TreeNamer namer(loader_, file, errors);
    // All roots get their ids before any is written, so a field in the first root can refer to an
    // object in the last.
    for (const SceneObject* root : roots) namer.Assign(*root);
    FieldWriter fields(namer);
    json out = json::array();
    for (size_t i = 0; i < roots.size(); ++i)
        out.push_back(WriteObject(*roots[i], namer, fields, PointerAppend(pointer, i)));
    // Kept apart from the writing loop: an id in root 0 may be used only by root 1.
    for (auto& root : out) DropUnusedIds(root, namer);
    return out;
}

json SceneWriter::WriteScene(const Scene& scene, const std::string& file, ContentErrors& errors) {
    std::vector<const SceneObject*> roots;
    for (const auto& root : scene.RootObjects()) roots.push_back(root.get());
    json out = json::object();
    out["format"] = kFormatVersion;
    out["name"] = scene.Name();
    // The pointer passed here has to match the key the trees are stored under.
    out["objects"] = WriteTrees(roots, file, "/objects", errors);
    return out;
}

json SceneWriter::WriteTemplate(const SceneObject& root, const std::string& file, ContentErrors& errors) {
    json trees = WriteTrees({&root}, file, "/root", errors);
    // WriteTrees numbers its roots; a template has one, at "/root" rather than "/root/0".
    json out = json::object();
    out["format"] = kFormatVersion;
    out["root"] = std::move(trees[0]);
    return out;
}

// True means the file was replaced, not that `errors` is empty: a reference written as null is
// reported and the save still goes through.
bool SceneWriter::SaveScene(const Scene& scene, const std::filesystem::path& path, ContentErrors& errors) {
    const std::string file = path.generic_string();
    json doc = WriteScene(scene, file, errors);
    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    std::filesystem::path temporary = path;
    // Appends to the full name, so "a.json" becomes "a.json.saving" in the same directory, where
    // the rename does not have to cross file systems.
    temporary += ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            errors.push_back({file, "", "cannot open the file for writing"});
            return false;
        }
        out << doc.dump(2) << "\n";
        // Closed before the check because buffered output may fail only when it is flushed.
        out.close();
        if (!out) {
            errors.push_back({file, "", "writing the file failed"});
            // A failed clean-up is not reported; the write error is the one that matters to the
            // caller.
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is taken before `ec` is reused by the removal below.
        errors.push_back({file, "", "cannot replace the file: " + ec.message()});
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace platform::content
