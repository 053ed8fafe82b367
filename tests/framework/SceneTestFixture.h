#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/SceneManager.h"
#include "tests/platform/content/ContentFixture.h"
#include "tests/platform/content/ContentTestTypes.h"

// A headless game host with the fixture content and a scene manager; `Load` brings up a scene given as the JSON of
// its objects.
namespace framework_test {

struct SceneTestFixture {
    explicit SceneTestFixture(content_test::Files extra = {}) : host(HostOptions(std::move(extra))) {}

    /// Loads a scene made of `objects` (a JSON array body); fails the test on content errors.
    platform::Scene& Load(const std::string& objects, const std::string& name = "Test") {
        platform::content::ContentErrors errors;
        auto prepared = loader->PrepareSceneFromText(
            name, R"({"format": 1, "name": ")" + name + R"(", "objects": [)" + objects + "]}", errors);
        EXPECT_TRUE(errors.empty()) << platform::content::FormatErrors(errors);
        if (!prepared) return world.CreateScene("empty");
        return loader->Commit(std::move(prepared), -1);
    }

    template <class T>
    T* Asset(const std::string& path) {
        platform::content::ContentErrors errors;
        return loader->LoadAsset<T>(path, errors);
    }

    static content_test::Probe* ProbeOn(const platform::Scene& scene, const std::string& path) {
        platform::SceneObject* object = scene.Find(path);
        return object ? object->GetComponent<content_test::Probe>() : nullptr;
    }

    static GameHost::Options HostOptions(content_test::Files extra) {
        content_test::Files files = content_test::BaseFiles();
        for (auto& [path, text] : extra) files[path] = text;
        GameHost::Options o;
        o.contentSource = content_test::ToSource(files);
        o.sceneManager = true;
        return o;
    }

    GameHost host;
    platform::World& world = host.GetWorld();
    platform::content::ContentLoader* loader = &host.Loader();
    platform::content::SceneManager* scenes = host.Scenes();
};

}  // namespace framework_test
