// Feeds arbitrary bytes to the content loader as a scene file and as a data asset file. Besides crashes and
// sanitizer reports it checks one property: a scene that loads saves to JSON that loads and saves back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/content/ContentLoader.h"
#include "platform/content/DirectorySource.h"
#include "platform/content/MemorySource.h"
#include "platform/content/SceneWriter.h"
#include "platform/log/Logger.h"

namespace {

using platform::content::ContentErrors;
using platform::content::ContentLoader;
using platform::content::DirectorySource;
using platform::content::MemorySource;
using platform::content::SceneWriter;

// The shipped content (read once, kept in memory) plus a small template, for the fuzzed file to refer to.
std::shared_ptr<MemorySource> MakeSource() {
    auto source = std::make_shared<MemorySource>();
    DirectorySource shipped(RACER_CONTENT_DIR);
    for (const char* folder : {"assets", "templates"})
        for (const std::string& file : shipped.List(folder, ".json"))
            if (auto text = shipped.Read(file)) source->Set(file, *text);
    if (auto project = shipped.Read("project.json")) source->Set("project.json", *project);
    source->Set("templates/Box.template.json", R"({"format": 1, "root": {"id": "box", "name": "Box", "children": [
        {"id": "inner", "name": "Inner"}]}})");
    return source;
}

void FuzzScene(const std::shared_ptr<MemorySource>& source, std::string_view text) {
    platform::World world;
    ContentLoader loader(world, source);
    ContentErrors errors;
    auto prepared = loader.PrepareSceneFromText("Fuzz", text, errors);
    if (!prepared) {
        if (errors.empty()) std::abort();  // a refused file must say why
        return;
    }
    if (!errors.empty()) std::abort();  // a prepared scene carries no errors
    platform::Scene& scene = loader.Commit(std::move(prepared), 0);
    world.Frame(0.02f);

    ContentErrors saveErrors;
    const std::string saved = SceneWriter(&loader).WriteScene(scene, "Fuzz.scene.json", saveErrors).dump();
    if (!saveErrors.empty()) return;  // references the format cannot name; reported, not a fault
    platform::World again;
    ContentLoader reloader(again, source);
    ContentErrors reloadErrors;
    auto reloaded = reloader.PrepareSceneFromText("Fuzz", saved, reloadErrors);
    if (!reloaded) std::abort();  // what was saved must load
    platform::Scene& second = reloader.Commit(std::move(reloaded), 0);
    const std::string savedAgain = SceneWriter(&reloader).WriteScene(second, "Fuzz.scene.json", reloadErrors).dump();
    if (savedAgain != saved) std::abort();  // load, save, load must give the same scene
}

void FuzzAsset(const std::shared_ptr<MemorySource>& source, std::string_view text) {
    platform::World world;
    ContentLoader loader(world, source);
    ContentErrors errors;
    platform::DataAsset* asset = loader.LoadAssetFromText("fuzz/asset", text, errors);
    if (!asset && errors.empty()) std::abort();
    if (asset && !errors.empty()) std::abort();
    if (!asset && !world.Assets().All().empty()) std::abort();  // a failed load adds nothing
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<MemorySource> source = [] {
        platform::Logger::Instance().SetWriteToStderr(false);
        return MakeSource();
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzScene(source, text);
    FuzzAsset(source, text);
    return 0;
}
