/*
 * Runs a whole content tree through a ContentLoader in a throwaway world and gathers the errors
 * into one report. The source is listed by folder and suffix, each listed name is cut down to the
 * form the loader takes, and the checks put their errors in one shared session. Project errors
 * lead the report and session errors follow. The directory and start-up functions wrap this with a
 * folder test and printed output.
 */
#include "platform/content/ContentValidator.h"

#include "platform/content/ContentLoader.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/DirectorySource.h"
#include "platform/log/Logger.h"

namespace platform::content {

namespace {

// Requires that `path` ends in `suffix`, as List promises; with a shorter path the unsigned
// subtraction would wrap.
std::string StripSuffix(const std::string& path, std::string_view suffix) {
    return path.substr(0, path.size() - suffix.size());
}

}  // namespace

std::string ValidationReport::Summary() const {
    return "content OK: " + std::to_string(assets) + " assets, " + std::to_string(templates) + " templates, " +
           std::to_string(scenes) + " scenes";
}

ValidationReport ValidateContent(std::shared_ptr<const ContentSource> source) {
    ValidationReport report;
    World world;
    ContentLoader loader(world, source);
    report.errors = loader.ProjectErrors();

    LoadSession session;
    for (const std::string& file : source->List("assets", std::string(kAssetSuffix))) {
        ++report.assets;
        // "assets/race/GameManager.asset.json" becomes "race/GameManager", while the templates
        // below keep their "templates/" prefix because TemplateFile does not add it.
        loader.CheckAsset(StripSuffix(file.substr(std::string("assets/").size()), kAssetSuffix), session);
    }
    for (const std::string& file : source->List("templates", std::string(kTemplateSuffix))) {
        ++report.templates;
        loader.CheckTemplate(StripSuffix(file, kTemplateSuffix), session);
    }
    for (const std::string& file : source->List("scenes", std::string(kSceneSuffix))) {
        ++report.scenes;
        const std::string name = StripSuffix(file.substr(std::string("scenes/").size()), kSceneSuffix);
        // A nested scene still counts in `scenes`, but gets this error instead of having its
        // contents checked.
        if (name.find('/') != std::string::npos) {
            session.errors.push_back(
                {source->DisplayName(file), "", "scenes live directly in scenes/, not in subfolders"});
            continue;
        }
        loader.CheckScene(name, session);
    }
    const auto& scenes = loader.Project().Scenes();
    // Only a NotFound result is reported here, with a pointer to the list entry, such as /scenes/2
    // for the third; other read failures are passed over.
    for (size_t i = 0; i < scenes.size(); ++i)
        if (Result<std::string> read = source->Read(SceneFile(scenes[i])); !read && read.Code() == ErrorCode::NotFound)
            session.errors.push_back({source->DisplayName(std::string(kProjectFile)), "/scenes/" + std::to_string(i),
                                      "scene \"" + scenes[i] + "\" is in the build's scene list but " +
                                          source->DisplayName(SceneFile(scenes[i])) + " does not exist"});
    report.errors.insert(report.errors.end(), session.errors.begin(), session.errors.end());
    return report;
}

ValidationReport ValidateContentDirectory(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        ValidationReport report;
        report.errors.push_back({root.generic_string(), "", "not a content directory"});
        return report;
    }
    return ValidateContent(std::make_shared<DirectorySource>(root));
}

bool CheckContentAtStartup(const std::filesystem::path& root, std::ostream& err) {
    ValidationReport report = ValidateContentDirectory(root);
    if (report.Ok()) return true;
    err << FormatErrors(report.errors);
    err << "refusing to start: " << report.errors.size() << " content problem(s)\n";
    return false;
}

}  // namespace platform::content
