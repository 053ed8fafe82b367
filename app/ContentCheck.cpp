#include "app/ContentCheck.h"

#include <iostream>

#include "app/ContentLocation.h"
#include "platform/content/ContentValidator.h"
#include "platform/log/Logger.h"

namespace app {

std::string DefaultContentDir() {
    static const std::string dir = FindContentDir(ExecutableDir(), RACER_SOURCE_CONTENT_DIR);
    return dir;
}

bool EnsureValidContent(const std::string& contentDir) {
    return platform::content::CheckContentAtStartup(contentDir, std::cerr);
}

}  // namespace app
