#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/detail/TemplatePrototype.h"
#include "platform/core/DataAsset.h"

namespace platform::content {

/// Everything one load creates before it is known to be free of errors: data assets and templates read on the
/// way, and the errors found. A load commits its session only when there are no errors; otherwise dropping the
/// session frees all of it, and the world never saw any of it. Validation reads everything into one session that
/// is never committed.
struct LoadSession {
    ContentErrors errors;

    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets;
    /// Asset paths in the order their fields were completed: the order they are enabled in.
    std::vector<std::string> assetOrder;
    std::set<std::string, std::less<>> failedAssets;

    std::map<std::string, std::unique_ptr<TemplatePrototype>, std::less<>> templates;
    std::set<std::string, std::less<>> failedTemplates;
    /// Asset and template paths whose file does not exist, with why ("FILE: missing file").
    std::map<std::string, std::string, std::less<>> missing;
    /// "referrer file\npath" pairs already told that a dependency failed, so each file hears it once.
    std::set<std::string, std::less<>> reportedDependencies;
    /// Display names of template files found in a cycle.
    std::set<std::string, std::less<>> filesInCycles;
    /// Templates being read right now, outermost first: a repeat is a cycle.
    std::vector<std::string> templateStack;

    /// Scene objects made by this load, copies of templates included; bounded against runaway expansion.
    size_t objectCount = 0;
};

/// Most scene objects one load may create.
inline constexpr size_t kMaxObjectsPerLoad = 200000;

}  // namespace platform::content
