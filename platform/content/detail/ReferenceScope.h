#pragma once
#include <string>

#include "platform/core/Result.h"

#include "platform/content/detail/TemplatePrototype.h"
#include "platform/core/DataAsset.h"

namespace platform::content {

/// What the references of one file can reach: data assets and templates by path, and (in scenes and templates)
/// the file's own objects and components by id.
class ReferenceScope {
public:
    virtual ~ReferenceScope() = default;
    /// The asset at `path`, loading it if needed; reports at `pointer` and returns null when it cannot be had.
    virtual DataAsset* Asset(const std::string& path, const std::string& pointer) = 0;
    /// The template at `path` ("templates/..."); reports at `pointer` and returns null when it cannot be had.
    virtual const TemplatePrototype* Template(const std::string& path, const std::string& pointer) = 0;
    /// The object or component with this id in the file, or null.
    virtual Object* Local(const std::string& id) = 0;
    /// False for data assets, which belong to no scene.
    [[nodiscard]] virtual bool HasLocals() const = 0;
    /// Succeeds when the content file at `relativePath` can be read; otherwise why not, as the source says.
    virtual Status FindFile(const std::string& relativePath) = 0;
    /// True when `id` ("instance/inner") names something inside an instance of a template that failed to load: its
    /// ids are unknown, and the failure is already reported once, so lookups there say nothing more.
    [[nodiscard]] virtual bool InFailedTemplate(const std::string& /*id*/) const { return false; }
};

}  // namespace platform::content
