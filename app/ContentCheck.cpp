/*
 * Answers questions about a content folder before a command opens anything: where it is, whether
 * it is valid, and whether a level or scene exists in it. The two Check functions return a Status
 * for the caller to report, while EnsureValidContent prints its findings itself and returns only
 * yes or no.
 */
#include "app/ContentCheck.h"

#include <iostream>
#include <string_view>

#include "app/ContentLocation.h"
#include "platform/content/ContentValidator.h"
#include "platform/content/DirectorySource.h"
#include "platform/content/ProjectSettings.h"

namespace app {

// The search runs once, on the first call; later calls return the same folder.
std::string DefaultContentDir() {
    static const std::string dir = FindContentDir(ExecutableDir(), RACER_SOURCE_CONTENT_DIR);
    return dir;
}

bool EnsureValidContent(const std::string& contentDir) {
    return platform::content::CheckContentAtStartup(contentDir, std::cerr);
}

platform::Status CheckLevelListed(const std::string& contentDir, int level) {
    platform::content::ContentErrors errors;
    const auto project =
        platform::content::ProjectSettings::Load(platform::content::DirectorySource(contentDir), errors);
    // Load hands its problems back through `errors`, so this must be tested before `project` is
    // used.
    if (!errors.empty()) {
        platform::Diagnostics diagnostics;
        for (const auto& e : errors) diagnostics.push_back({platform::ErrorCode::ContentInvalid, "", e.ToString()});
        return platform::Fail(std::move(diagnostics));
    }
    const std::string scene = "Level" + std::to_string(level);
    // A negative index means the scene is not in the list; level 3 is looked up as "Level3".
    if (project.BuildIndexOf(scene) < 0)
        return platform::Fail(
            platform::ErrorCode::Usage, "--level",
            "no level " + std::to_string(level) + ": the build's scene list has no scene \"" + scene + "\"");
    return {};
}

platform::Status CheckSceneNamed(const std::string& contentDir, const std::string& name) {
    constexpr std::string_view kFolder = "scenes/";
    constexpr std::string_view kSuffix = ".scene.json";
    std::string known;
    for (const std::string& path :
         platform::content::DirectorySource(contentDir).List("scenes", std::string(kSuffix))) {
        // Cuts off folder and suffix: "scenes/Level3.scene.json" has 24 characters, less 7 and 11
        // leaves the 6 of "Level3". Relies on listed paths having both parts.
        const std::string scene = path.substr(kFolder.size(), path.size() - kFolder.size() - kSuffix.size());
        if (scene.find('/') != std::string::npos) continue;  // a subfolder's file is not a scene of its own
        if (scene == name) return {};
        // Gathers the names passed so far, so that a failed search can list the scenes there are.
        known += (known.empty() ? "" : ", ") + scene;
    }
    return platform::Fail(platform::ErrorCode::Usage, "--scene",
                          "no scene \"" + name + "\" in " + contentDir +
                              "/scenes; the scenes are: " + (known.empty() ? std::string("none") : known));
}

}  // namespace app
