/*
 * Saves scenes back to JSON and checks that nothing is lost on the way. The main test loads a
 * scene, saves it, loads the result in a second world and saves again, then compares both saves
 * and inspects the reloaded objects. The others cover references that have no name in a file, and
 * saving to a real directory that a new loader then reads.
 */
#include "platform/content/SceneWriter.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/content/ContentLoader.h"
#include "platform/content/DirectorySource.h"
#include "tests/platform/content/ContentFixture.h"
#include "tests/platform/content/ContentTestTypes.h"

using namespace platform;
using namespace platform::content;
using namespace content_test;

namespace {

// Gives the probe a value for many field kinds, and ids that point forwards, backwards and at the
// probe itself. The onPoke entries cover a disabled call, a component target, an object target, an
// asset target, and arguments that are a number, a bool, an enum name and an object.
const char* kRichScene = R"({"format": 1, "name": "Rich", "objects": [
    {"id": "p", "name": "P", "tag": "Player", "layer": "Interactable", "position": [1.5, 2, -3], "rotation": [10, 20, 30],
     "scale": [1, 2, 1], "components": [
        {"id": "probe", "type": "ContentTest.Probe", "enabled": false, "fields": {
            "flag": true, "small": -5, "port": 80, "count": 7, "big": -9000000000, "huge": 18446744073709551615,
            "speed": 0.1, "precise": 0.3, "label": "x", "v2": [1, 2], "v3": [0.1, 0.2, 0.3], "v4": [1, 2, 3, 4],
            "turn": [0, 45, 0], "tint": [0.2, 0.4, 0.6, 0.8], "mood": "Angry", "event": {"asset": "events/onGameWon"},
            "target": {"object": "child"}, "peer": {"component": "childProbe"}, "prefab": {"template": "templates/Box"},
            "onPoke": [{"target": {"component": "childProbe"}, "operation": "Count", "argument": 3, "enabled": false},
                       {"target": {"object": "child"}, "operation": "SetActive", "argument": true},
                       {"target": {"component": "probe"}, "operation": "SetMood", "argument": "Sleepy"},
                       {"target": {"component": "probe"}, "operation": "Follow", "argument": {"object": "p"}},
                       {"target": {"asset": "race/GameManager"}, "operation": "StartGame"}],
            "onCount": [{"target": {"component": "probe"}, "operation": "Count"}],
            "numbers": [1, 2], "points": [{"x": 1, "label": "a"}], "point": {"x": 4}}}],
     "children": [{"id": "child", "name": "Child", "active": false, "components": [{"id": "childProbe", "type": "ContentTest.Probe"}]}]},
    {"id": "box", "template": "templates/Box", "name": "BoxInstance"},
    {"name": "Listener", "components": [{"type": "GameEventListener", "fields": {"_event": {"asset": "events/onGameStarted"},
        "_response": [{"target": {"object": "box"}, "operation": "SetActive", "argument": false}]}}]}]})";

// The probe refers to the template's own root, so every instance has to end up pointing at itself
// and not at the prototype.
const char* kBoxTemplate = R"({"format": 1, "root": {"id": "box", "name": "Box", "components": [
    {"id": "bp", "type": "ContentTest.Probe", "fields": {"target": {"object": "box"}}}]}})";

Files RichFiles() {
    Files files = BaseFiles();
    files["scenes/Rich.scene.json"] = kRichScene;
    files["templates/Box.template.json"] = kBoxTemplate;
    return files;
}

}  // namespace

TEST(SceneWriterTest, LoadSaveLoadGivesTheSameScene) {
    World world;
    ContentLoader loader(world, ToSource(RichFiles()));
    ContentErrors errors;
    // Passes -1 as the build index, the same value BuildIndexOf gives for a scene outside the
    // build list.
    Scene* first = loader.LoadScene("Rich", -1, errors);
    ASSERT_NE(first, nullptr) << FormatErrors(errors);
    SceneWriter writer(&loader);
    nlohmann::json saved = writer.WriteScene(*first, "Rich.scene.json", errors);
    ASSERT_TRUE(errors.empty()) << FormatErrors(errors);

    // Load the saved text in a fresh world, save again: the two saves are identical.
    Files files = RichFiles();
    files["scenes/Rich.scene.json"] = saved.dump(2);
    // A separate world and loader make sure the second scene is built from the saved text alone
    // and borrows no object from the first.
    World world2;
    ContentLoader loader2(world2, ToSource(files));
    Scene* second = loader2.LoadScene("Rich", -1, errors);
    ASSERT_NE(second, nullptr) << FormatErrors(errors) << saved.dump(2);
    SceneWriter writer2(&loader2);
    nlohmann::json savedAgain = writer2.WriteScene(*second, "Rich.scene.json", errors);
    ASSERT_TRUE(errors.empty()) << FormatErrors(errors);
    EXPECT_EQ(saved, savedAgain) << saved.dump(2) << "\n---\n" << savedAgain.dump(2);

    // And the reloaded scene holds what the original did.
    SceneObject* p = second->Find("P");
    // Equal saves are not enough: a field dropped by the first save would be missing from both.
    // The checks from here on compare live values with what the original text asked for.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Tag(), "Player");
    EXPECT_EQ(p->Layer(), 8);
    EXPECT_EQ(p->LocalRotation(), first->Find("P")->LocalRotation());
    Probe* probe = p->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->Enabled());
    // This is 18446744073709551615, the largest 64-bit value. It would overflow a signed integer,
    // and a double would round it up by one, so it must stay an unsigned integer throughout.
    EXPECT_EQ(probe->huge, UINT64_MAX);
    EXPECT_EQ(probe->big, -9000000000);
    EXPECT_FLOAT_EQ(probe->speed, 0.1f);
    EXPECT_EQ(probe->mood, Mood::Angry);
    ASSERT_EQ(p->ChildCount(), 1u);
    EXPECT_EQ(probe->target.Get(), p->Child(0));
    // The asset is looked up in world2, since the reference must lead to the new world's own copy.
    EXPECT_EQ(probe->event.Get(), world2.Assets().Find("events/onGameWon"));
    // The field holds a pointer to the loaded prototype, and the loader that produced it can turn
    // that back into a path.
    EXPECT_EQ(loader2.TemplatePathOf(*probe->prefab), "templates/Box");
    ASSERT_EQ(probe->onPoke.Wired().size(), 5u);
    EXPECT_FALSE(probe->onPoke.Wired()[0].enabled);
    SceneObject* child = p->Child(0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(probe->peer.Get(), child->GetComponent<Probe>());
    EXPECT_FALSE(child->ActiveSelf());
    SceneObject* box = second->Find("BoxInstance");
    ASSERT_NE(box, nullptr);
    Probe* boxProbe = box->GetComponent<Probe>();
    ASSERT_NE(boxProbe, nullptr);
    EXPECT_EQ(boxProbe->target.Get(), box);
    // Runs the wired calls for real: the second activates the child, the third sets the mood to
    // Sleepy and the fourth makes the probe follow p. Right names with wrong links would fail
    // here.
    probe->onPoke.Invoke();
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(probe->mood, Mood::Sleepy);
    EXPECT_EQ(probe->followed, p);
}

TEST(SceneWriterTest, ReferencesThatCannotBeNamedAreReportedAndWrittenAsNull) {
    World world;
    Scene& scene = world.CreateScene("Code");
    SceneObject& outside = world.CreateScene("Other").CreateRoot("Outside");
    SceneObject& root = scene.CreateRoot("Root");
    auto& probe = root.AddComponent<Probe>();
    // The target lives in another scene and the event was created in code, so neither has an id or
    // path that this scene's file could use.
    probe.target = &outside;
    probe.event = &world.Assets().Create<ZentroFramework::Events::GameEvent>("made in code");
    SceneWriter writer;
    ContentErrors errors;
    nlohmann::json saved = writer.WriteScene(scene, "Code.scene.json", errors);
    // Each bad reference costs one error and becomes null, but the rest of the scene is still
    // written.
    ASSERT_EQ(errors.size(), 2u) << FormatErrors(errors);
    EXPECT_EQ(errors[0].pointer, "/objects/0/components/0/fields/event");
    EXPECT_EQ(errors[1].pointer, "/objects/0/components/0/fields/target");
    EXPECT_TRUE(saved["objects"][0]["components"][0]["fields"]["target"].is_null());
    EXPECT_FALSE(saved["objects"][0].contains("id"));  // nothing inside refers to it
}

TEST(SceneWriterTest, SaveSceneWritesAFileThatLoadsBack) {
    World world;
    ContentLoader loader(world, ToSource(RichFiles()));
    ContentErrors errors;
    Scene* scene = loader.LoadScene("Rich", -1, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("racer_scene_writer_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // All the files are written, not just the scene, because loading it from disk also needs its
    // template, its assets and the project settings.
    WriteFiles(dir, RichFiles());
    SceneWriter writer(&loader);
    ASSERT_TRUE(writer.SaveScene(*scene, dir / "scenes/Rich.scene.json", errors)) << FormatErrors(errors);
    // A finished save must leave no .saving file beside the scene.
    EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Rich.scene.json.saving"));
    World reloaded;
    ContentLoader fromDisk(reloaded, std::make_shared<DirectorySource>(dir));
    Scene* again = fromDisk.LoadScene("Rich", -1, errors);
    ASSERT_NE(again, nullptr) << FormatErrors(errors);
    EXPECT_EQ(again->RootObjects().size(), scene->RootObjects().size());
    // The parent directory does not exist. The writer must not create it, but return false and add
    // an error.
    EXPECT_FALSE(writer.SaveScene(*scene, dir / "no/such/dir/Rich.scene.json", errors));
    EXPECT_FALSE(errors.empty());
    std::filesystem::remove_all(dir);
}
