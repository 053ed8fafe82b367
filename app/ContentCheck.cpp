#include "app/ContentCheck.h"

#include <iostream>

#include "platform/content/ContentValidator.h"
#include "platform/content/DirectorySource.h"
#include "platform/content/ProjectSettings.h"

namespace app {

std::string DefaultContentDir() { return RACER_CONTENT_DIR; }

bool EnsureValidContent(const std::string& contentDir) {
    return platform::content::CheckContentAtStartup(contentDir, std::cerr);
}

platform::Status CheckLevelListed(const std::string& contentDir, int level) {
    platform::content::ContentErrors errors;
    const auto project =
        platform::content::ProjectSettings::Load(platform::content::DirectorySource(contentDir), errors);
    if (!errors.empty()) {
        platform::Diagnostics diagnostics;
        for (const auto& e : errors) diagnostics.push_back({platform::ErrorCode::ContentInvalid, "", e.ToString()});
        return platform::Fail(std::move(diagnostics));
    }
    const std::string scene = "Level" + std::to_string(level);
    if (project.BuildIndexOf(scene) < 0)
        return platform::Fail(
            platform::ErrorCode::Usage, "--level",
            "no level " + std::to_string(level) + ": the build's scene list has no scene \"" + scene + "\"");
    return {};
}

}  // namespace app
