#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/TemplateInstantiator.h"
#include "platform/content/detail/LoadSession.h"
#include "platform/content/detail/ReferenceScope.h"
#include "platform/core/Component.h"

namespace platform::content {

/// Reads the object trees of one scene or template file in two passes: ReadObject creates every object and
/// component (template instances as fresh copies) and records ids; ResolveFields then sets the fields, so that
/// references may point anywhere in the file. The JSON must outlive the reader.
class ObjectTreeReader final : public ReferenceScope {
public:
    ObjectTreeReader(std::string file, LoadSession& session, const ProjectSettings& project, ReferenceScope& external)
        : file_(std::move(file)), session_(session), project_(project), external_(external) {}

    /// Pass one: a detached object tree, or null when `value` is not an object at all.
    [[nodiscard]] std::unique_ptr<SceneObject> ReadObject(const nlohmann::json& value, const std::string& pointer);
    /// Pass two: sets the fields recorded in pass one.
    void ResolveFields();
    /// The file's ids, template instances' inner ids included as "instance/inner".
    [[nodiscard]] std::map<std::string, Object*, std::less<>>& Ids() { return ids_; }

    DataAsset* Asset(const std::string& path, const std::string& pointer) override {
        return external_.Asset(path, pointer);
    }
    const TemplatePrototype* Template(const std::string& path, const std::string& pointer) override {
        return external_.Template(path, pointer);
    }
    Status FindFile(const std::string& relativePath) override { return external_.FindFile(relativePath); }
    Object* Local(const std::string& id) override;
    [[nodiscard]] bool HasLocals() const override { return true; }
    [[nodiscard]] bool InFailedTemplate(const std::string& id) const override;

private:
    struct PendingFields {
        Object* object;
        const nlohmann::json* fields;
        std::string pointer;
    };

    std::unique_ptr<Component> ReadComponent(const nlohmann::json& value, const std::string& pointer);
    void ApplyObjectProperties(SceneObject& object, const nlohmann::json& value, const std::string& pointer);
    void ApplyOverrides(const nlohmann::json& overrides, const TemplatePrototype& prototype, const CopyMap& copies,
                        const std::string& pointer);
    void RegisterId(const nlohmann::json& id, Object& object, const std::string& pointer);
    void Error(const std::string& pointer, std::string message) {
        session_.errors.push_back({file_, pointer, std::move(message)});
    }

    std::string file_;
    LoadSession& session_;
    const ProjectSettings& project_;
    ReferenceScope& external_;
    std::map<std::string, Object*, std::less<>> ids_;
    std::map<std::string, std::string, std::less<>> idPointers_;
    std::vector<PendingFields> pending_;
    /// Ids of objects that instantiate a template that failed to load.
    std::set<std::string, std::less<>> failedInstances_;
    bool reportedTooMany_ = false;
};

}  // namespace platform::content
