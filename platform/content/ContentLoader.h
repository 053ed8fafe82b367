#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/ContentSource.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/detail/LoadSession.h"
#include "platform/content/detail/PreparedScene.h"
#include "platform/content/detail/TemplatePrototype.h"
#include "platform/core/World.h"

namespace platform::content {

/// Loads authored content into one world: data assets (once per run, by path, shared, enabled after their fields
/// are set), templates (detached prototypes it owns) and scenes. Every load is all or nothing: with any error it
/// reports them all and adds nothing to the world. Never throws. Registers itself as the world's ContentLoader
/// service; the world must outlive it.
class ContentLoader {
public:
    ContentLoader(World& world, std::shared_ptr<const ContentSource> source);
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    [[nodiscard]] World& GetWorld() const { return world_; }
    [[nodiscard]] const ContentSource& Source() const { return *source_; }
    [[nodiscard]] const ProjectSettings& Project() const { return project_; }
    /// Problems found in project.json when the loader was made.
    [[nodiscard]] const ContentErrors& ProjectErrors() const { return projectErrors_; }

    /// The data asset at `path` ("race/GameManager"): the loaded one, or loaded now with everything it refers to.
    /// Null with `errors` filled when it cannot be loaded.
    DataAsset* LoadAsset(std::string_view path, ContentErrors& errors);
    template <class T>
    T* LoadAsset(std::string_view path, ContentErrors& errors) {
        DataAsset* asset = LoadAsset(path, errors);
        T* typed = dynamic_cast<T*>(asset);
        if (asset && !typed)
            errors.push_back({source_->DisplayName(std::string(path)), "", "asset is not a " + T::StaticType().name});
        return typed;
    }
    /// Reads `text` as the file of asset `path` (for tools and fuzzing); an asset already loaded at `path` wins.
    DataAsset* LoadAssetFromText(std::string_view path, std::string_view text, ContentErrors& errors);

    /// The template's prototype root ("templates/Tire"); never live, owned by the loader. Null on errors.
    const SceneObject* LoadTemplate(std::string_view path, ContentErrors& errors);
    /// "templates/<path>" when `object` is a template prototype root or a component on one, else empty.
    [[nodiscard]] std::string TemplatePathOf(const Object& object) const;

    /// Reads scenes/<name>.scene.json completely without touching the world; null with `errors` filled on errors.
    std::unique_ptr<PreparedScene> PrepareScene(std::string_view name, ContentErrors& errors);
    /// The same from text given for that file.
    std::unique_ptr<PreparedScene> PrepareSceneFromText(std::string_view name, std::string_view text,
                                                        ContentErrors& errors);
    /// Makes a prepared scene live: its assets are added and enabled, then its roots wake in file order.
    Scene& Commit(std::unique_ptr<PreparedScene> prepared, int buildIndex);
    /// PrepareScene then Commit; null (and nothing added) on errors.
    Scene* LoadScene(std::string_view name, int buildIndex, ContentErrors& errors);

    // Validation: read into a dry session that is never committed; errors collect in the session.
    void CheckAsset(const std::string& path, LoadSession& session);
    void CheckTemplate(const std::string& path, LoadSession& session);
    void CheckScene(const std::string& name, LoadSession& session);

private:
    class FileScope;
    friend class FileScope;

    DataAsset* FindOrLoadAsset(const std::string& path, LoadSession& session, const std::string* referrerFile,
                               const std::string& pointer, const std::string* text = nullptr);
    const TemplatePrototype* FindOrLoadTemplate(const std::string& path, LoadSession& session,
                                                const std::string* referrerFile, const std::string& pointer);
    /// Reads and parses one asset or template file; a missing file is left to ReportDependency when there is a
    /// referrer, any other problem is reported in the file. Returns nothing when it cannot be read or parsed.
    /// A file read from the source (not given as `text`) is parsed once while its stamp stays the same.
    std::shared_ptr<const nlohmann::json> ReadDocument(const std::string& path, const std::string& relative,
                                                       const std::string& file, LoadSession& session,
                                                       const std::string* referrerFile,
                                                       const std::string* text = nullptr);
    /// The parsed scene file, from the source's cache while unchanged; null with errors in `session` otherwise.
    std::shared_ptr<const nlohmann::json> ReadSceneDocument(const std::string& relative, const std::string& file,
                                                            LoadSession& session);
    /// Tells a referrer, once per file, that an asset or template it uses failed: "no ..." when the file is missing,
    /// else only that it depends on a file with errors, which are reported in that file alone. Users of a broken
    /// template must hear it: without the template their instances and the ids inside them do not exist.
    void ReportDependency(const char* kind, const std::string& path, const std::string& file, LoadSession& session,
                          const std::string* referrerFile, const std::string& pointer);
    std::vector<std::unique_ptr<SceneObject>> ReadScene(const std::string& name, const nlohmann::json& doc,
                                                        LoadSession& session);
    std::unique_ptr<PreparedScene> Prepare(const std::string& name, const std::string* text, ContentErrors& errors);
    void CommitSession(LoadSession& session);

    World& world_;
    std::shared_ptr<const ContentSource> source_;
    ProjectSettings project_;
    ContentErrors projectErrors_;
    std::map<std::string, std::unique_ptr<TemplatePrototype>, std::less<>> templates_;
    ServiceRegistration service_ = world_.RegisterService<ContentLoader>(*this);
};

}  // namespace platform::content
