/*
 * Builds objects from template files and checks that every instance is a separate copy whose inner
 * references lead to its own parts. Instances come from scene files, with overrides addressed by
 * inner id, or from code through Instantiate on a template held in a field. Bad overrides and
 * templates that contain each other must end in errors and a null result.
 */
#include "platform/content/TemplateInstantiator.h"

#include <gtest/gtest.h>

#include "platform/content/ContentLoader.h"
#include "tests/platform/content/ContentFixture.h"
#include "tests/platform/content/ContentTestTypes.h"

using namespace platform;
using namespace platform::content;
using namespace content_test;

namespace {

// A template whose probe points at its own child and wires a callback, with a fixed argument, inside itself.
const char* kTireTemplate =
    R"({"format": 1, "root": {"id": "tire", "name": "Tire", "position": [0, 1, 0], "components": [
    {"id": "probe", "type": "ContentTest.Probe", "fields": {"count": 1, "target": {"object": "model"},
        "onPoke": [{"target": {"component": "probe"}, "operation": "Follow", "argument": {"object": "model"}}]}}],
    "children": [{"id": "model", "name": "Model", "components": [{"id": "modelProbe", "type": "ContentTest.Probe"}]}]}})";

// Puts the Tire template on top of the base files before the loader is made. Extra files are
// applied last, so a test could also replace Tire.
struct Fixture {
    explicit Fixture(std::initializer_list<std::pair<const std::string, std::string>> extra) {
        Files files = BaseFiles();
        files["templates/Tire.template.json"] = kTireTemplate;
        for (auto& [path, text] : extra) files[path] = text;
        loader = std::make_unique<ContentLoader>(world, ToSource(files));
    }
    World world;
    std::unique_ptr<ContentLoader> loader;
};

}  // namespace

TEST(TemplateInstantiatorTest, TwoInstancesAreIndependentCopiesLinkedToThemselves) {
    // Instance a changes only its name, instance b its position and the count of the component
    // with inner id "probe". Whatever an instance leaves out must come from the template.
    Fixture f({{"scenes/Two.scene.json", R"({"format": 1, "name": "Two", "objects": [
        {"id": "a", "template": "templates/Tire", "name": "TireA"},
        {"id": "b", "template": "templates/Tire", "position": [5, 0, 0], "overrides": {"probe": {"fields": {"count": 2}}}}]})"}});
    ContentErrors errors;
    Scene* scene = f.loader->LoadScene("Two", -1, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    ASSERT_EQ(scene->RootObjects().size(), 2u);
    SceneObject& a = *scene->RootObjects()[0];
    SceneObject& b = *scene->RootObjects()[1];
    EXPECT_EQ(a.Name(), "TireA");
    EXPECT_EQ(b.Name(), "Tire");                    // the template's own name when not overridden
    EXPECT_EQ(a.LocalPosition(), (Vec3{0, 1, 0}));  // the template's placement kept
    EXPECT_EQ(b.LocalPosition(), (Vec3{5, 0, 0}));
    Probe* pa = a.GetComponent<Probe>();
    Probe* pb = b.GetComponent<Probe>();
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    EXPECT_NE(pa, pb);
    EXPECT_EQ(pa->count, 1);
    EXPECT_EQ(pb->count, 2);
    // Both targets were written as "model" in one template, yet each must resolve to the child of
    // its own instance.
    EXPECT_EQ(pa->target.Get(), a.Child(0));
    EXPECT_EQ(pb->target.Get(), b.Child(0));
    // Only a is poked, so b must have counted no Follow call. The fixed argument has to be
    // re-linked as well: a follows its own model, not that of b or the prototype.
    pa->onPoke.Invoke();
    EXPECT_EQ(pa->followed, a.Child(0));
    EXPECT_EQ(pb->followCalls, 0);
    pb->onPoke.Invoke();
    EXPECT_EQ(pb->followed, b.Child(0));
    pa->label = "changed";
    EXPECT_EQ(pb->label, "");
    // The prototype is untouched and never live.
    ContentErrors more;
    const SceneObject* prototype = f.loader->LoadTemplate("templates/Tire", more);
    ASSERT_NE(prototype, nullptr);
    EXPECT_FALSE(prototype->IsLive());
    // Still the 1 from the template, although b was given 2: overrides go to the copy.
    EXPECT_EQ(prototype->GetComponent<Probe>()->count, 1);
}

TEST(TemplateInstantiatorTest, InnerIdsAreReachableThroughTheInstanceId) {
    Fixture f({{"scenes/Inner.scene.json", R"({"format": 1, "name": "Inner", "objects": [
        {"id": "t", "template": "templates/Tire", "overrides": {"model": {"name": "Wheel", "active": false}}},
        {"name": "Watcher", "components": [{"type": "ContentTest.Probe", "fields": {
            "target": {"object": "t/model"}, "peer": {"component": "t/modelProbe"}}}]}]})"}});
    ContentErrors errors;
    Scene* scene = f.loader->LoadScene("Inner", -1, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    SceneObject* wheel = scene->RootObjects()[0]->Child(0);
    SceneObject* watcherObject = scene->Find("Watcher");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(watcherObject, nullptr);
    EXPECT_EQ(wheel->Name(), "Wheel");
    EXPECT_FALSE(wheel->ActiveSelf());
    Probe* watcher = watcherObject->GetComponent<Probe>();
    ASSERT_NE(watcher, nullptr);
    // The id is still "model" after the override renamed the object to "Wheel": references go by
    // id, not by name.
    EXPECT_EQ(watcher->target.Get(), wheel);
    EXPECT_EQ(watcher->peer.Get(), wheel->GetComponent<Probe>());
}

TEST(TemplateInstantiatorTest, TemplateAsAFieldValueInstantiatesLiveCopies) {
    Fixture f(
        {{"assets/spawner.asset.json",
          R"({"format": 1, "type": "ContentTest.AssetProbe", "fields": {"prefab": {"template": "templates/Tire"}}})"}});
    ContentErrors errors;
    // The name "spawner" stands for assets/spawner.asset.json; folder and suffix are left out.
    auto* spawner = f.loader->LoadAsset<AssetProbe>("spawner", errors);
    ASSERT_NE(spawner, nullptr) << FormatErrors(errors);
    ASSERT_TRUE(spawner->prefab);
    EXPECT_EQ(f.loader->TemplatePathOf(*spawner->prefab), "templates/Tire");
    SceneObject& one = Instantiate(f.world, *spawner->prefab);
    // Passing one as the parent hangs the new copy below it.
    SceneObject& two = Instantiate(f.world, *spawner->prefab, &one);
    EXPECT_TRUE(one.IsLive());
    EXPECT_EQ(two.Parent(), &one);
    EXPECT_NE(one.GetComponent<Probe>(), two.GetComponent<Probe>());
    Probe* twoProbe = two.GetComponent<Probe>();
    // The model is still child 0, because it came with the copy and two was attached after it.
    SceneObject* oneModel = one.Child(0);
    ASSERT_NE(twoProbe, nullptr);
    ASSERT_NE(oneModel, nullptr);
    EXPECT_EQ(twoProbe->target.Get(), two.Child(0));
    Probe* modelProbe = oneModel->GetComponent<Probe>();
    ASSERT_NE(modelProbe, nullptr);
    // Instantiating a component copies the object that owns it and returns the matching component
    // of the copy, so the new owner differs from oneModel.
    Probe& copied = Instantiate(f.world, *modelProbe);
    EXPECT_NE(&copied.Owner(), oneModel);
    EXPECT_TRUE(copied.Owner().IsLive());
}

TEST(TemplateInstantiatorTest, BadOverridesAreReported) {
    Fixture f({{"scenes/Bad.scene.json", R"({"format": 1, "name": "Bad", "objects": [
        {"template": "templates/Tire", "overrides": {"nothing": {"active": false}, "probe": {"fields": {"count": "x"}},
                                                     "model": {"fields": {}}}},
        {"overrides": {}}]})"}});
    ContentErrors errors;
    // A scene with errors is not returned at all, but loading carries on far enough to list all
    // four problems in one go.
    EXPECT_EQ(f.loader->LoadScene("Bad", -1, errors), nullptr);
    ASSERT_EQ(errors.size(), 4u) << FormatErrors(errors);
    // "model" names an object, and fields belong to components, so "fields" is refused there.
    EXPECT_EQ(errors[0].pointer, "/objects/0/overrides/model/fields");
    EXPECT_EQ(errors[1].pointer, "/objects/0/overrides/nothing");
    // The second object names no template, so there is nothing to override.
    EXPECT_EQ(errors[2].pointer, "/objects/1/overrides");
    // Belongs to object 0 but comes after the error for object 1: field values are read only after
    // the pass over the objects.
    EXPECT_EQ(errors[3].pointer, "/objects/0/overrides/probe/fields/count");
}

TEST(TemplateInstantiatorTest, IndirectTemplateCycleIsReported) {
    // A contains B and B contains A, so following the links without a check would never end.
    Fixture f({{"templates/A.template.json", R"({"format": 1, "root": {"children": [{"template": "templates/B"}]}})"},
               {"templates/B.template.json", R"({"format": 1, "root": {"children": [{"template": "templates/A"}]}})"}});
    ContentErrors errors;
    EXPECT_EQ(f.loader->LoadTemplate("templates/A", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << FormatErrors(errors);
    // The error names B's file, because the link that closes the circle is there, and the text
    // gives the whole chain from A back to A.
    EXPECT_EQ(errors[0].ToString(),
              "content/templates/B.template.json: /root/children/0/template: template cycle: templates/A -> "
              "templates/B -> templates/A");
}
