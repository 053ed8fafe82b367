/*
 * Builds scenes, templates and data assets from content files in two phases. Objects, errors and
 * failed paths first gather in a LoadSession, and CommitSession moves the objects into the world
 * and the template store once that session is free of errors. References met while fields are read
 * come back through FileScope to FindOrLoadAsset and FindOrLoadTemplate, so one request pulls in
 * what it depends on. Those two look in the committed store, then in the session, and only then
 * read a file. The Check methods do the same reading without a commit.
 */
#include "platform/content/ContentLoader.h"

#include "platform/physics/Layers.h"

#include <algorithm>

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/JsonPointer.h"
#include "platform/content/detail/FieldReader.h"
#include "platform/content/detail/ObjectTreeReader.h"
#include "platform/core/Component.h"

namespace platform::content {

using nlohmann::json;

/// References of one file inside one session; data assets have no locals.
class ContentLoader::FileScope final : public ReferenceScope {
public:
    // Keeps references to the loader and the session, so it must not outlive the load that created
    // it. The file name is a copy and serves as the referrer in error reports.
    FileScope(ContentLoader& loader, LoadSession& session, std::string file)
        : loader_(loader), session_(session), file_(std::move(file)) {}
    DataAsset* Asset(const std::string& path, const std::string& pointer) override {
        return loader_.FindOrLoadAsset(path, session_, &file_, pointer);
    }
    const TemplatePrototype* Template(const std::string& path, const std::string& pointer) override {
        return loader_.FindOrLoadTemplate(path, session_, &file_, pointer);
    }
    // Tests for the file by reading it whole and dropping the content; a failed read is forwarded
    // to the caller.
    Status FindFile(const std::string& relativePath) override {
        Result<std::string> read = loader_.source_->Read(relativePath);
        if (!read) return read.Forward();
        return Status::Success();
    }
    Object* Local(const std::string&) override { return nullptr; }
    [[nodiscard]] bool HasLocals() const override { return false; }

private:
    ContentLoader& loader_;
    LoadSession& session_;
    std::string file_;
};

namespace {

// Exceptions caught during a load become ordinary content errors here, so callers have one way of
// seeing failure.
void InternalError(ContentErrors& errors, const std::string& file, const char* what) {
    errors.push_back({file, "", std::string("internal error while loading: ") + what});
}

}  // namespace

ContentLoader::ContentLoader(World& world, std::shared_ptr<const ContentSource> source)
    : world_(world), source_(std::move(source)) {
    // Trouble with the project settings is kept in projectErrors_ instead of leaving the
    // constructor, so the loader exists either way. The code reads source_, as the parameter has
    // been moved from. Layers without a name in the project are passed over.
    try {
        project_ = ProjectSettings::Load(*source_, projectErrors_);
        // Queries look layers up by name ("Interactable"): the engine's names are the project's.
        for (int layer = 0; layer < kLayerCount; ++layer)
            if (std::string name = project_.LayerName(layer); !name.empty()) LayerNames::Set(layer, name);
    } catch (const std::exception& e) {
        InternalError(projectErrors_, source_->DisplayName(std::string(kProjectFile)), e.what());
    }
}

// A null result means no object could be made. A non-null one may still have field errors, so the
// caller must look at session.errors before committing. `referrerFile` is null for a request that
// comes from no other file, and `text`, when given, replaces the file's content.
DataAsset* ContentLoader::FindOrLoadAsset(const std::string& path, LoadSession& session,
                                          const std::string* referrerFile, const std::string& pointer,
                                          const std::string* text) {
    if (DataAsset* loaded = world_.Assets().Find(path)) return loaded;
    // Comes before the failedAssets test on purpose: an asset with field errors is in both, and
    // its users still get the object, so they add no follow-up errors.
    if (auto it = session.assets.find(path); it != session.assets.end()) return it->second.get();
    const std::string relative = AssetFile(path);
    const std::string file = source_->DisplayName(relative);
    const auto failed = [&]() -> DataAsset* {
        // Also reached again for a path that failed earlier, so each further file that refers to a
        // missing asset gets its own line.
        session.failedAssets.insert(path);
        // A broken asset is reported in its own file alone; a user is told only that the file is missing.
        if (session.missing.count(path)) ReportDependency("asset", path, file, session, referrerFile, pointer);
        return nullptr;
    };
    if (session.failedAssets.count(path)) return failed();

    // The error list belongs to the whole session, so its size is noted here and compared at the
    // end. Errors from assets loaded through this one's fields count as well.
    const size_t before = session.errors.size();
    auto doc = ReadDocument(path, relative, file, session, referrerFile, text);
    if (!doc) return failed();
    // An unknown key does not end the reading, so more problems can be found in one run; the
    // recorded error still keeps the session from being committed.
    CheckKeys(*doc, {"format", "type", "name", "fields"}, file, "", session.errors);
    auto typeIt = doc->find("type");
    if (typeIt == doc->end() || !typeIt->is_string()) {
        session.errors.push_back(
            {file, typeIt == doc->end() ? "" : "/type", "an asset needs a \"type\" (a registered data asset type)"});
        return failed();
    }
    const std::string typeName = typeIt->get<std::string>();
    const reflect::TypeInfo* type = reflect::TypeRegistry::Instance().Find(typeName);
    std::string problem;
    // The tests build on each other: the type must exist before its base is asked for, and
    // type->create is called only if `problem` stays empty.
    if (!type) problem = "unknown asset type \"" + typeName + "\"";
    else if (!type->IsA(DataAsset::StaticType())) problem = "\"" + typeName + "\" is not a data asset type";
    else if (type->isAbstract || !type->create)
        problem = "asset type \"" + typeName + "\" cannot be created (it is abstract)";
    std::unique_ptr<DataAsset> asset;
    if (problem.empty()) {
        std::unique_ptr<Object> made = type->create();
        if (auto* typed = dynamic_cast<DataAsset*>(made.get())) {
            // `made` gives up the object only after the cast has succeeded; if it fails, `made`
            // still owns the object and deletes it.
            made.release();
            asset.reset(typed);
        } else {
            problem = "asset type \"" + typeName + "\" did not create a data asset";
        }
    }
    if (!asset) {
        session.errors.push_back({file, "/type", problem});
        return failed();
    }
    // The default name is the last part of the path: "cars/red" gives "red", and "red" stays
    // "red". A "name" string in the document replaces it.
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (auto n = doc->find("name"); n != doc->end()) {
        if (!n->is_string()) session.errors.push_back({file, "/name", "expected a string, got " + DescribeJson(*n)});
        else name = n->get<std::string>();
    }
    asset->SetName(name);
    DataAsset* raw = asset.get();
    // Registered before its fields are read, so assets that refer to each other find one another.
    session.assets[path] = std::move(asset);
    auto fields = doc->find("fields");
    // Called with null when the document has no "fields", so required fields are checked in that
    // case too.
    CheckRequiredFields(raw->GetType(), fields != doc->end() ? &*fields : nullptr, file, "/fields", session.errors);
    if (fields != doc->end()) {
        FileScope scope(*this, session, file);
        FieldReader reader(file, session.errors, scope);
        reader.ReadObjectFields(*raw, *fields, "/fields");
    }
    // An asset loaded while these fields were read has been appended already, so dependencies
    // stand before their users in assetOrder, except where references run in a circle. An asset
    // with errors is left out of the order but stays in session.assets.
    if (session.errors.size() != before) session.failedAssets.insert(path);
    else session.assetOrder.push_back(path);
    return raw;
}

namespace {

// Parses `text`; null when it is not a valid content document (the problems are in `errors`).
std::shared_ptr<const json> Parse(std::string_view text, const std::string& file, ContentErrors& errors) {
    std::optional<json> doc = ParseContentDocument(text, file, errors);
    if (!doc) return nullptr;
    // Shared and const, because the same document may be held by the cache and read by several
    // loads.
    return std::make_shared<const json>(std::move(*doc));
}

}  // namespace

std::shared_ptr<const json> ContentLoader::ReadDocument(const std::string& path, const std::string& relative,
                                                        const std::string& file, LoadSession& session,
                                                        const std::string* referrerFile, const std::string* text) {
    // Given text goes past stamp, cache and disk, and is not stored, so it cannot take the place
    // of the file's own document.
    if (text) return Parse(*text, file, session.errors);
    // The stamp is taken before reading: a file changed meanwhile is stored under its old stamp and read again.
    const std::optional<ContentStamp> stamp = source_->Stamp(relative);
    // Without a stamp there is no way to tell an old document from a current one, so the cache is
    // neither searched nor filled.
    if (stamp)
        if (auto cached = source_->Documents().Find(relative, *stamp)) return cached;
    Result<std::string> read = source_->Read(relative);
    if (!read) {
        // Drops a document kept from an earlier read, now that the file can no longer be read.
        source_->Documents().Forget(relative);
        const Diagnostic& why = read.Errors().front();
        // An absent file is the referrer's mistake and is said there; any other reason belongs to the file itself.
        if (why.code == ErrorCode::NotFound) session.missing[path] = why.ToString();
        // For an absent file with a referrer nothing is added here; the entry in session.missing
        // lets ReportDependency word the error in the referrer's file. Without a referrer the
        // error is listed under the file itself.
        if (why.code != ErrorCode::NotFound || !referrerFile) session.errors.push_back({file, "", why.message});
        return nullptr;
    }
    std::shared_ptr<const json> doc = Parse(*read, file, session.errors);
    // A document that failed to parse is not stored, so the next load reads the file again and
    // reports its problems again.
    if (doc && stamp) source_->Documents().Store(relative, *stamp, doc);
    return doc;
}

// Follows the same steps as ReadDocument but has no referrer to blame: any failed read, an absent
// file included, is reported under the scene's own file, and session.missing is left alone.
std::shared_ptr<const json> ContentLoader::ReadSceneDocument(const std::string& relative, const std::string& file,
                                                             LoadSession& session) {
    const std::optional<ContentStamp> stamp = source_->Stamp(relative);
    if (stamp)
        if (auto cached = source_->Documents().Find(relative, *stamp)) return cached;
    Result<std::string> read = source_->Read(relative);
    if (!read) {
        source_->Documents().Forget(relative);
        session.errors.push_back({file, "", read.Errors().front().message});
        return nullptr;
    }
    std::shared_ptr<const json> doc = Parse(*read, file, session.errors);
    if (doc && stamp) source_->Documents().Store(relative, *stamp, doc);
    return doc;
}

void ContentLoader::ReportDependency(const char* kind, const std::string& path, const std::string& file,
                                     LoadSession& session, const std::string* referrerFile,
                                     const std::string& pointer) {
    // Reports once for each pair of referrer and path, so ten uses of a broken template in one
    // file give one line. The newline keeps the two parts of the key apart: "a" with "bc" differs
    // from "ab" with "c". Without a referrer there is no file to report in.
    if (!referrerFile || !session.reportedDependencies.insert(*referrerFile + '\n' + path).second) return;
    if (auto missing = session.missing.find(path); missing != session.missing.end())
        session.errors.push_back(
            {*referrerFile, pointer, std::string("no ") + kind + " \"" + path + "\" (" + missing->second + ")"});
    else
        session.errors.push_back(
            {*referrerFile, pointer, "depends on " + file + ", which has errors (reported there)"});
}

// Unlike an asset, a template enters the session only when it is complete, so a template that
// leads back to itself is not found there. It is caught by templateStack and reported as an error.
const TemplatePrototype* ContentLoader::FindOrLoadTemplate(const std::string& path, LoadSession& session,
                                                           const std::string* referrerFile,
                                                           const std::string& pointer) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    if (auto it = session.templates.find(path); it != session.templates.end()) return it->second.get();
    const std::string relative = TemplateFile(path);
    const std::string file = source_->DisplayName(relative);
    const auto failed = [&]() -> const TemplatePrototype* {
        session.failedTemplates.insert(path);
        // Templates of a cycle fail together, and the cycle's one line already names each of them.
        if (!referrerFile || !session.filesInCycles.count(*referrerFile))
            ReportDependency("template", path, file, session, referrerFile, pointer);
        return nullptr;
    };
    if (session.failedTemplates.count(path)) return failed();
    auto& stack = session.templateStack;
    // The stack holds the templates being read, outermost first. If a uses b and b uses a, the
    // message reads "a -> b -> a". A template that merely leads into the cycle is left out,
    // because the chain starts at the repeated path.
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
        std::string chain;
        for (auto it = std::find(stack.begin(), stack.end(), path); it != stack.end(); ++it) {
            chain += *it + " -> ";
            // Remembered so that `failed` adds no dependency line in these files as the calls
            // unwind.
            session.filesInCycles.insert(source_->DisplayName(TemplateFile(*it)));
        }
        session.errors.push_back({referrerFile ? *referrerFile : file, pointer, "template cycle: " + chain + path});
        // Does not go through `failed`: this path is still being read further up, and the error
        // just added makes that outer call fail by itself.
        return nullptr;
    }
    const size_t before = session.errors.size();
    auto doc = ReadDocument(path, relative, file, session, referrerFile);
    if (!doc) return failed();
    CheckKeys(*doc, {"format", "root"}, file, "", session.errors);
    auto rootIt = doc->find("root");
    if (rootIt == doc->end()) {
        session.errors.push_back({file, "", "a template needs a \"root\" object"});
        return failed();
    }
    // Pushed after the last early return above, so none of them leaves the path behind on the
    // stack.
    stack.push_back(path);
    FileScope scope(*this, session, file);
    ObjectTreeReader reader(file, session, project_, scope);
    std::unique_ptr<SceneObject> root = reader.ReadObject(*rootIt, "/root");
    // Runs before the pop, because a template reference met here comes back through the scope, and
    // the cycle test needs this path on the stack.
    reader.ResolveFields();
    stack.pop_back();
    // Errors from files loaded on this template's behalf count too, so a template whose reading
    // added any error is dropped with its whole tree.
    if (!root || session.errors.size() != before) return failed();
    auto prototype = std::make_unique<TemplatePrototype>();
    prototype->path = path;
    prototype->root = std::move(root);
    prototype->ids = std::move(reader.Ids());
    // Taken before the move. The prototype keeps its address when ownership passes to the session
    // and later to templates_.
    const TemplatePrototype* raw = prototype.get();
    session.templates[path] = std::move(prototype);
    return raw;
}

// Keeps reading after most mistakes to collect as many errors as it can; only a missing or wrong
// "objects" ends it early. The returned roots may therefore be incomplete, and the caller has to
// test session.errors before using them.
std::vector<std::unique_ptr<SceneObject>> ContentLoader::ReadScene(const std::string& name, const json& scene,
                                                                   LoadSession& session) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    const std::string file = source_->DisplayName(SceneFile(name));
    const json* doc = &scene;
    CheckKeys(*doc, {"format", "name", "objects"}, file, "", session.errors);
    auto nameIt = doc->find("name");
    // The comparison is exact: a file named "track1" whose "name" is "Track1" is an error.
    if (nameIt == doc->end() || !nameIt->is_string())
        session.errors.push_back({file, nameIt == doc->end() ? "" : "/name", "a scene needs a \"name\" (a string)"});
    else if (nameIt->get<std::string>() != name)
        session.errors.push_back(
            {file, "/name",
             "scene name \"" + nameIt->get<std::string>() + "\" does not match the file name \"" + name + "\""});
    auto objects = doc->find("objects");
    if (objects == doc->end() || !objects->is_array()) {
        session.errors.push_back(
            {file, objects == doc->end() ? "" : "/objects", "a scene needs \"objects\" (an array of root objects)"});
        return roots;
    }
    FileScope scope(*this, session, file);
    ObjectTreeReader reader(file, session, project_, scope);
    // A root that cannot be read is skipped and the loop goes on. Pointers use the index in the
    // file, which can differ from the position in `roots` after a skip.
    for (size_t i = 0; i < objects->size(); ++i)
        if (auto root = reader.ReadObject((*objects)[i], PointerAppend("/objects", i)))
            roots.push_back(std::move(root));
    // Waits until the loop is done, so that all roots have been read by the time fields are
    // resolved.
    reader.ResolveFields();
    return roots;
}

// Shared by both public variants; a null `text` means the scene's file is read. The result carries
// the roots together with the session that owns their new assets and templates, and the world
// stays untouched until Commit. On failure the prepared scene is destroyed and its errors are
// appended to the caller's list.
std::unique_ptr<PreparedScene> ContentLoader::Prepare(const std::string& name, const std::string* text,
                                                      ContentErrors& errors) {
    const std::string relative = SceneFile(name);
    const std::string file = source_->DisplayName(relative);
    // A scene name is a single path part, so "menu/main" is refused even though assets and
    // templates may have such paths.
    if (std::string why = CheckContentPath(name); !why.empty() || name.find('/') != std::string::npos) {
        errors.push_back({file, "", "invalid scene name \"" + name + "\""});
        return nullptr;
    }
    auto prepared = std::make_unique<PreparedScene>();
    prepared->name = name;
    prepared->session = std::make_unique<LoadSession>();
    LoadSession& session = *prepared->session;
    try {
        std::shared_ptr<const json> doc =
            text ? Parse(*text, file, session.errors) : ReadSceneDocument(relative, file, session);
        // When the document is null its error is already in the session, and the test below turns
        // it into a failed load.
        if (doc) prepared->roots = ReadScene(name, *doc, session);
    } catch (const std::exception& e) {
        InternalError(session.errors, file, e.what());
    }
    if (!session.errors.empty()) {
        errors.insert(errors.end(), session.errors.begin(), session.errors.end());
        return nullptr;
    }
    return prepared;
}

std::unique_ptr<PreparedScene> ContentLoader::PrepareScene(std::string_view name, ContentErrors& errors) {
    return Prepare(std::string(name), nullptr, errors);
}

std::unique_ptr<PreparedScene> ContentLoader::PrepareSceneFromText(std::string_view name, std::string_view text,
                                                                   ContentErrors& errors) {
    // Prepare takes a pointer to a std::string, and this copy lives until it returns, by which
    // time the text has been parsed.
    const std::string owned(text);
    return Prepare(std::string(name), &owned, errors);
}

// Expects a session without errors, which the callers test first. It empties both maps of the
// session, whose objects then belong to the world and to templates_.
void ContentLoader::CommitSession(LoadSession& session) {
    std::vector<DataAsset*> added;
    for (const std::string& path : session.assetOrder) {
        auto it = session.assets.find(path);
        // Also guards against a path listed twice: the first pass moves the pointer out, so the
        // second finds null and skips it.
        if (it == session.assets.end() || !it->second) continue;
        added.push_back(&world_.Assets().AddDisabled(std::move(it->second), path));
    }
    session.assets.clear();
    // Moved in before any asset is enabled, so the templates are in place should enabling ask for
    // one.
    for (auto& [path, prototype] : session.templates) templates_[path] = std::move(prototype);
    session.templates.clear();
    // Every asset of the load is in the database before the first one is enabled.
    for (DataAsset* asset : added) world_.Assets().Enable(*asset);
}

// `prepared` must not be null and is used up. Its session is committed before the roots are added,
// so the assets and templates they refer to are in place when the objects join the scene.
Scene& ContentLoader::Commit(std::unique_ptr<PreparedScene> prepared, int buildIndex) {
    CommitSession(*prepared->session);
    Scene& scene = world_.CreateScene(prepared->name, buildIndex);
    for (auto& root : prepared->roots) scene.AddRoot(std::move(root));
    return scene;
}

Scene* ContentLoader::LoadScene(std::string_view name, int buildIndex, ContentErrors& errors) {
    auto prepared = PrepareScene(name, errors);
    if (!prepared) return nullptr;
    return &Commit(std::move(prepared), buildIndex);
}

DataAsset* ContentLoader::LoadAsset(std::string_view path, ContentErrors& errors) {
    const std::string owned(path);
    // A loaded asset is returned without a look at its file, so later edits of the file do not
    // show up through this call.
    if (DataAsset* loaded = world_.Assets().Find(owned)) return loaded;
    if (std::string why = CheckContentPath(owned); !why.empty()) {
        errors.push_back({source_->DisplayName(AssetFile(owned)), "", "invalid asset path \"" + owned + "\": " + why});
        return nullptr;
    }
    // Local to this call: after a failure its destruction frees whatever was built for the asset
    // and its dependencies, and the world is as before.
    LoadSession session;
    DataAsset* asset = nullptr;
    try {
        asset = FindOrLoadAsset(owned, session, nullptr, "");
    } catch (const std::exception& e) {
        InternalError(session.errors, source_->DisplayName(AssetFile(owned)), e.what());
    }
    // Both tests are needed, because an asset with field errors comes back non-null.
    if (!session.errors.empty() || !asset) {
        errors.insert(errors.end(), session.errors.begin(), session.errors.end());
        return nullptr;
    }
    CommitSession(session);
    // The commit moved ownership of the asset, not the asset itself, so the pointer still holds.
    return asset;
}

// If the path is already loaded, the text is ignored and the existing asset returned. The text
// stands in for this one asset; those it refers to are read from their own files.
DataAsset* ContentLoader::LoadAssetFromText(std::string_view path, std::string_view text, ContentErrors& errors) {
    const std::string owned(path);
    if (DataAsset* loaded = world_.Assets().Find(owned)) return loaded;
    if (std::string why = CheckContentPath(owned); !why.empty()) {
        errors.push_back({source_->DisplayName(AssetFile(owned)), "", "invalid asset path \"" + owned + "\": " + why});
        return nullptr;
    }
    LoadSession session;
    DataAsset* asset = nullptr;
    const std::string ownedText(text);
    try {
        asset = FindOrLoadAsset(owned, session, nullptr, "", &ownedText);
    } catch (const std::exception& e) {
        InternalError(session.errors, source_->DisplayName(AssetFile(owned)), e.what());
    }
    if (!session.errors.empty() || !asset) {
        errors.insert(errors.end(), session.errors.begin(), session.errors.end());
        return nullptr;
    }
    CommitSession(session);
    return asset;
}

const SceneObject* ContentLoader::LoadTemplate(std::string_view path, ContentErrors& errors) {
    const std::string owned(path);
    if (auto it = templates_.find(owned); it != templates_.end()) return it->second->root.get();
    // The prefix test also rejects a path shorter than the prefix, since compare then gives a
    // non-zero result.
    if (owned.compare(0, kTemplatePrefix.size(), kTemplatePrefix) != 0 || !CheckContentPath(owned).empty()) {
        errors.push_back({source_->DisplayName(TemplateFile(owned)), "", "invalid template path \"" + owned + "\""});
        return nullptr;
    }
    LoadSession session;
    const TemplatePrototype* prototype = nullptr;
    try {
        prototype = FindOrLoadTemplate(owned, session, nullptr, "");
    } catch (const std::exception& e) {
        InternalError(session.errors, source_->DisplayName(TemplateFile(owned)), e.what());
    }
    if (!session.errors.empty() || !prototype) {
        errors.insert(errors.end(), session.errors.begin(), session.errors.end());
        return nullptr;
    }
    CommitSession(session);
    // Looked up afresh in templates_, which owns the prototype after the commit; the caller gets a
    // pointer it must not delete.
    return templates_.at(owned)->root.get();
}

// Compares addresses with the root of each loaded template, so a child object or a copy made from
// a template gives an empty string. A component counts as its owner; one without an owner also
// gives an empty string.
std::string ContentLoader::TemplatePathOf(const Object& object) const {
    const SceneObject* root = dynamic_cast<const SceneObject*>(&object);
    if (auto* component = dynamic_cast<const Component*>(&object); component && component->HasOwner())
        root = &component->Owner();
    if (!root) return {};
    for (const auto& [path, prototype] : templates_)
        if (prototype->root.get() == root) return path;
    return {};
}

// Leaves its findings in session.errors and commits nothing. When one session serves several
// checks, an asset already built or rejected is answered from it, so its errors are not listed
// twice.
void ContentLoader::CheckAsset(const std::string& path, LoadSession& session) {
    const std::string file = source_->DisplayName(AssetFile(path));
    try {
        if (std::string why = CheckContentPath(path); !why.empty())
            session.errors.push_back({file, "", "invalid asset path: " + why});
        else (void)FindOrLoadAsset(path, session, nullptr, "");
    } catch (const std::exception& e) {
        InternalError(session.errors, file, e.what());
    }
}

// Passes no referrer, so an absent template is reported under its own file name. A finished
// prototype stays in the session for later checks that use it.
void ContentLoader::CheckTemplate(const std::string& path, LoadSession& session) {
    const std::string file = source_->DisplayName(TemplateFile(path));
    try {
        if (std::string why = CheckContentPath(path); !why.empty())
            session.errors.push_back({file, "", "invalid template path: " + why});
        else (void)FindOrLoadTemplate(path, session, nullptr, "");
    } catch (const std::exception& e) {
        InternalError(session.errors, file, e.what());
    }
}

// Builds the whole scene to find its errors and destroys the roots at once; assets and templates
// loaded on the way stay in the session.
void ContentLoader::CheckScene(const std::string& name, LoadSession& session) {
    const std::string relative = SceneFile(name);
    const std::string file = source_->DisplayName(relative);
    try {
        if (std::shared_ptr<const json> doc = ReadSceneDocument(relative, file, session))
            (void)ReadScene(name, *doc, session);
    } catch (const std::exception& e) {
        InternalError(session.errors, file, e.what());
    }
}

}  // namespace platform::content
