/*
 * Takes the default content path from a build-time macro and has the validator report to standard
 * error.
 */
#include "app/ContentCheck.h"

#include <iostream>

#include "platform/content/ContentValidator.h"
#include "platform/log/Logger.h"

namespace app {

std::string DefaultContentDir() { return RACER_CONTENT_DIR; }

bool EnsureValidContent(const std::string& contentDir) {
    return platform::content::CheckContentAtStartup(contentDir, std::cerr);
}

}  // namespace app
