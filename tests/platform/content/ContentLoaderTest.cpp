/*
 * Drives ContentLoader from JSON text to live scenes, components and assets in a World, then looks
 * at the result through the world and the scene. A Fixture lays a test's own files over a good
 * base set and serves them from memory, and one test loads the shipped content from disk. The good
 * cases check fields, references and callbacks on probe types that record what happened to them.
 * The bad cases expect a null result, readable errors and a world left without the failed content.
 */
#include "platform/content/ContentLoader.h"

#include <gtest/gtest.h>

#include "framework/events/BaseGameEventListener.h"
#include "platform/content/DirectorySource.h"
#include "platform/physics/Layers.h"
#include "race/GameManager.h"
#include "race/MainMenuInput.h"
#include "tests/platform/content/ContentFixture.h"
#include "tests/platform/content/ContentTestTypes.h"

using namespace platform;
using namespace platform::content;
using namespace content_test;

namespace {

// The objects argument is the inside of the list: JSON objects separated by commas, without the
// square brackets. The name should equal the one in the file path, since a differing name is an
// error of its own.
std::string SceneText(const std::string& name, const std::string& objects) {
    return R"({"format": 1, "name": ")" + name + R"(", "objects": [)" + objects + "]}";
}

// A world and a loader over in-memory content. Each test makes its own, so assets loaded in one
// test cannot show up in another.
struct Fixture {
    explicit Fixture(std::initializer_list<std::pair<const std::string, std::string>> extra = {}) : files(BaseFiles()) {
        // Assigning by path replaces a base file of the same path or adds a new one. This has to
        // come before ToSource, which builds the source the loader reads.
        for (auto& [path, text] : extra) files[path] = text;
        source = ToSource(files);
        loader = std::make_unique<ContentLoader>(world, source);
    }
    Files files;
    std::shared_ptr<MemorySource> source;
    World world;
    // Declared last, so it is destroyed first, while the world and the source it was built with
    // still exist.
    std::unique_ptr<ContentLoader> loader;
};

// Gives null when the scene has no object of that name, so a test can assert on the result instead
// of crashing inside the lookup.
Probe* FindProbe(const platform::Scene& scene, const std::string& objectName) {
    SceneObject* object = scene.Find(objectName);
    return object ? object->GetComponent<Probe>() : nullptr;
}

}  // namespace

// The two assets refer to each other, so neither can be completed before the other exists. The
// loader has to create both, link them, and enable them only then.
TEST(ContentLoaderTest, AssetIsLoadedOnceSharedAndEnabledAfterItsFields) {
    Fixture f(
        {{"assets/a.asset.json",
          R"({"format": 1, "type": "ContentTest.AssetProbe", "fields": {"value": 7, "partner": {"asset": "b"}}})"},
         {"assets/b.asset.json",
          R"({"format": 1, "type": "ContentTest.AssetProbe", "name": "Bee", "fields": {"value": 3, "partner": {"asset": "a"}}})"}});
    ContentErrors errors;
    auto* a = f.loader->LoadAsset<AssetProbe>("a", errors);
    ASSERT_NE(a, nullptr) << FormatErrors(errors);
    // Nothing asked for b directly; it is in the world because a refers to it.
    auto* b = dynamic_cast<AssetProbe*>(f.world.Assets().Find("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->partner.Get(), b);
    EXPECT_EQ(b->partner.Get(), a);
    // Without a "name" the asset is named after its path, while b states its own.
    EXPECT_EQ(a->Name(), "a");
    EXPECT_EQ(b->Name(), "Bee");
    EXPECT_EQ(a->enables, 1);
    // The probe noted its value when it was enabled, so 7 here shows that the fields were set
    // first; the two partner flags show the same for references.
    EXPECT_EQ(a->valueAtEnable, 7);
    EXPECT_TRUE(a->hadPartnerAtEnable);
    EXPECT_TRUE(b->hadPartnerAtEnable);
    // Changes the live value from 7 to 8, so the next load can show whether it hands back the same
    // object or reads the file again.
    a->Bump();
    EXPECT_EQ(f.loader->LoadAsset("a", errors), a);
    EXPECT_EQ(a->value, 8);
    // Still 1: asking for a loaded asset must not enable it a second time.
    EXPECT_EQ(a->enables, 1);
    EXPECT_EQ(f.world.Assets().All().size(), 2u);
}

TEST(ContentLoaderTest, SceneReferencesShareOneAsset) {
    Fixture f({{"scenes/Two.scene.json", SceneText("Two", R"(
        {"name": "A", "components": [{"type": "MainMenuInput", "fields": {"gameManager": {"asset": "race/GameManager"}}}]},
        {"name": "B", "components": [{"type": "MainMenuInput", "fields": {"gameManager": {"asset": "race/GameManager"}}}]})")}});
    ContentErrors errors;
    platform::Scene* scene = f.loader->LoadScene("Two", -1, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    auto* manager = dynamic_cast<ZentroGame::GameManager*>(f.world.Assets().Find("race/GameManager"));
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->OnGameStarted(), nullptr);
    // The manager's field and the world's lookup must lead to the same event object. With two
    // copies, raising one would not reach those listening to the other.
    EXPECT_EQ(manager->OnGameStarted(), f.world.Assets().Find("events/onGameStarted"));
    // Five assets: the manager and its four events, each once.
    EXPECT_EQ(f.world.Assets().All().size(), 5u);
    ContentErrors again;
    // Loading the scene again reuses the assets already in the world, so the count stays at five.
    ASSERT_NE(f.loader->LoadScene("Two", -1, again), nullptr);
    EXPECT_EQ(f.world.Assets().All().size(), 5u);
}

// The integers sit at the edge of their types, for example -128 for 8 bits signed and
// 18446744073709551615 for 64 bits unsigned, where a detour through a double or a narrower type
// would spoil them. The reference to otherProbe points forward to an object that comes later in
// the file, so references can be resolved only once all objects are known.
TEST(ContentLoaderTest, EveryFieldKindIsSetThroughTheRegistry) {
    Fixture f({{"scenes/Kinds.scene.json", SceneText("Kinds", R"(
        {"id": "probeObject", "name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe", "fields": {
            "flag": true, "small": -128, "port": 65535, "count": -2147483648, "big": -9223372036854775808,
            "huge": 18446744073709551615, "speed": 2.5, "precise": 0.1, "label": "hello",
            "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": {"quat": [0, 0.70710677, 0, 0.70710677]},
            "tint": [0.5, 0.25, 1], "mood": "Sleepy", "event": {"asset": "events/onGameWon"},
            "target": {"object": "other"}, "peer": {"component": "otherProbe"}, "numbers": [3, 1, 2],
            "points": [{"x": 1, "label": "a"}, {"x": 2}], "point": {"x": 9, "label": "nine"}}}]},
        {"id": "other", "name": "Other", "components": [{"id": "otherProbe", "type": "ContentTest.Probe"}]})")}});
    ContentErrors errors;
    platform::Scene* scene = f.loader->LoadScene("Kinds", -1, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    Probe* p = FindProbe(*scene, "P");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->small, -128);
    EXPECT_EQ(p->port, 65535);
    EXPECT_EQ(p->count, INT32_MIN);
    EXPECT_EQ(p->big, INT64_MIN);
    EXPECT_EQ(p->huge, UINT64_MAX);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.1);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->v2, (Vec2{1, 2}));
    EXPECT_EQ(p->v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(p->v4, (Vec4{1, 2, 3, 4}));
    // The quaternion (0, 0.7071, 0, 0.7071) is a turn of 90 degrees about y.
    EXPECT_FLOAT_EQ(p->turn.y, 0.70710677f);
    // The file gives three colour parts, and the missing alpha becomes 1.
    EXPECT_EQ(p->tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(p->mood, Mood::Sleepy);
    EXPECT_EQ(p->event.Get(), f.world.Assets().Find("events/onGameWon"));
    EXPECT_EQ(p->target.Get(), scene->Find("Other"));
    // A component reference leads to the component itself, not to the object that holds it.
    EXPECT_EQ(p->peer.Get(), FindProbe(*scene, "Other"));
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[0].label, "a");
    EXPECT_EQ(p->points[1].x, 2);
    EXPECT_EQ(p->point.x, 9);
    EXPECT_EQ(p->point.label, "nine");
}

// One bad value for one field of the probe. The json text is pasted in as it stands, so strings
// need their own escaped quotes.
struct BadField {
    std::string field;
    std::string json;
    std::string message;
};

class ContentLoaderBadFieldTest : public ::testing::TestWithParam<BadField> {};

TEST_P(ContentLoaderBadFieldTest, IsRefusedWithItsPointer) {
    const BadField& c = GetParam();
    // For the field small and the value 128 the fields object becomes {"small": 128}.
    Fixture f({{"scenes/Bad.scene.json",
                SceneText("Bad", R"({"name": "P", "components": [{"type": "ContentTest.Probe", "fields": {")" +
                                     c.field + "\": " + c.json + "}}]}")}});
    ContentErrors errors;
    EXPECT_EQ(f.loader->LoadScene("Bad", -1, errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << FormatErrors(errors);
    // rfind with position 0 can match only at the start, so this is a prefix test. An error deeper
    // inside the field, such as at a list element, passes too.
    EXPECT_EQ(errors[0].pointer.rfind("/objects/0/components/0/fields/" + c.field, 0), 0u) << errors[0].ToString();
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
    // A refused scene must not be left behind half built.
    EXPECT_TRUE(f.world.Scenes().empty());
}

// The number rows go just past the limit: 128 for 8 bits, 2147483648 for 32 bits,
// 9223372036854775808 for 64 bits. 1e39 is a fine double but above the largest float, about
// 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentLoaderBadFieldTest,
    ::testing::Values(BadField{"small", "128", "out of range for a 8-bit signed integer (-128..127)"},
                      BadField{"port", "-1", "out of range for a 16-bit unsigned integer (0..65535)"},
                      BadField{"count", "2147483648", "out of range for a 32-bit signed integer"},
                      BadField{"big", "9223372036854775808", "out of range for a 64-bit signed integer"},
                      BadField{"count", "1.5", "expected an integer, got 1.5"},
                      BadField{"flag", "1", "expected true or false"},
                      BadField{"speed", "1e39", "out of range for a float"},
                      BadField{"v3", "[1, 2]", "expected [x, y, z], got an array of 2 elements"},
                      BadField{"turn", "{\"quat\": [0, 0, 0, 0]}", "may not be zero"},
                      BadField{"tint", "[1, \"red\", 0]", "element 1: expected a number"},
                      BadField{"mood", "\"Happy\"", "unknown value \"Happy\" (expected one of: Calm, Angry, Sleepy)"},
                      BadField{"mood", "1", "expected the name of a value"},
                      BadField{"event", "{\"asset\": \"race/GameManager\"}", "expected a reference to GameEvent"},
                      BadField{"event", "{\"asset\": \"../secret\"}", "invalid asset path"},
                      BadField{"event", "\"events/onGameWon\"", "expected a reference"},
                      BadField{"peer", "{\"object\": \"P\"}", "no object with id \"P\""},
                      BadField{"numbers", "[1, \"two\"]", "expected an integer"},
                      BadField{"point", "{\"y\": 1}", "unknown field \"y\" on ContentTest.Point"},
                      BadField{"onPoke", "[{\"target\": null, \"operation\": \"Poke\"}]", "a callback needs a target"},
                      BadField{"prefab", "{\"template\": \"templates/Missing\"}",
                               "no template \"templates/Missing\""}));

// The first object is valid and refers to the game manager, and only the second has a fault. The
// load must still be all or nothing.
TEST(ContentLoaderTest, FailedLoadAddsNothingToTheWorld) {
    Fixture f({{"scenes/Half.scene.json", SceneText("Half", R"(
        {"name": "Good", "components": [{"type": "MainMenuInput", "fields": {"gameManager": {"asset": "race/GameManager"}}}]},
        {"name": "Bad", "components": [{"type": "ContentTest.Probe", "fields": {"count": "many"}}]})")}});
    ContentErrors errors;
    EXPECT_EQ(f.loader->LoadScene("Half", -1, errors), nullptr);
    EXPECT_EQ(errors.size(), 1u) << FormatErrors(errors);
    EXPECT_TRUE(f.world.Scenes().empty());
    // Also covers the manager and its events, which the good object needed: assets fetched for a
    // failed scene must not stay in the world.
    EXPECT_TRUE(f.world.Assets().All().empty());
}

TEST(ContentLoaderTest, AssetWithErrorsIsNotAdded) {
    Fixture f(
        {{"assets/broken.asset.json",
          R"({"format": 1, "type": "ContentTest.AssetProbe", "fields": {"value": 1, "partner": {"object": "x"}}})"}});
    ContentErrors errors;
    EXPECT_EQ(f.loader->LoadAsset("broken", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The whole line is compared here, not a part. The path shown starts with content/, although
    // the source knows the file as assets/broken.asset.json.
    EXPECT_EQ(errors[0].ToString(),
              "content/assets/broken.asset.json: /fields/partner/object: data assets belong to no scene: {\"object\": "
              "...} is only "
              "possible in scenes and templates");
    EXPECT_TRUE(f.world.Assets().All().empty());
}

// A layer may be given by name or by number, and a rotation as three angles in degrees or as a
// quaternion.
TEST(ContentLoaderTest, ObjectPropertiesLayersTagsAndRotations) {
    Fixture f({{"scenes/Props.scene.json", SceneText("Props", R"(
        {"name": "A", "tag": "Player", "layer": "Interactable", "active": false, "position": [1, 2, 3],
         "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [{"name": "Child", "layer": 5}]},
        {"name": "B", "rotation": {"quat": [0, 0, 0, 1]}})")}});
    ContentErrors errors;
    platform::Scene* scene = f.loader->LoadScene("Props", 3, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    // The build index passed to LoadScene comes back unchanged; the tests that do not depend on it
    // pass -1.
    EXPECT_EQ(scene->BuildIndex(), 3);
    ASSERT_EQ(scene->RootObjects().size(), 2u);
    SceneObject& a = *scene->RootObjects()[0];
    EXPECT_EQ(a.Name(), "A");
    EXPECT_EQ(a.Tag(), "Player");
    // The name Interactable comes out as layer 8, while the child's plain 5 is taken directly.
    EXPECT_EQ(a.Layer(), 8);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(a.LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(a.LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(a.LocalScale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(a.ChildCount(), 1u);
    EXPECT_EQ(a.Child(0)->Layer(), 5);
    // Root objects keep the order of the file, so index 1 is B.
    EXPECT_EQ(scene->RootObjects()[1]->LocalRotation(), Quat::Identity());
}

// onPoke passes no arguments, so an operation that needs one takes it from the file, already
// converted to its type: "Angry" becomes an enum value and {"object": "p"} a reference to the
// object. onCount passes an int, which its entries receive because they fix no argument.
TEST(ContentLoaderTest, CallbacksAreWiredWithFixedAndPassedArguments) {
    Fixture f({{"scenes/Calls.scene.json", SceneText("Calls", R"(
        {"id": "p", "name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe", "fields": {
            "onPoke": [{"target": {"component": "probe"}, "operation": "Poke"},
                       {"target": {"component": "probe"}, "operation": "Count", "argument": 42},
                       {"target": {"component": "probe"}, "operation": "Say", "argument": "hi"},
                       {"target": {"component": "probe"}, "operation": "SetMood", "argument": "Angry"},
                       {"target": {"component": "probe"}, "operation": "Follow", "argument": {"object": "p"}},
                       {"target": {"component": "probe"}, "operation": "Poke", "enabled": false},
                       {"target": {"asset": "race/GameManager"}, "operation": "StartGame"}],
            "onCount": [{"target": {"component": "probe"}, "operation": "Count"},
                        {"target": {"component": "probe"}, "operation": "SetSpeed"}]}}]})")}});
    ContentErrors errors;
    platform::Scene* scene = f.loader->LoadScene("Calls", -1, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    Probe* p = FindProbe(*scene, "P");
    ASSERT_NE(p, nullptr);
    p->onPoke.Invoke();
    // Two entries name Poke, but the second is disabled, so one Invoke counts once.
    EXPECT_EQ(p->pokes, 1);
    EXPECT_EQ(p->counted, std::vector<int>{42});
    EXPECT_EQ(p->said, std::vector<std::string>{"hi"});
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->followed, scene->Find("P"));
    auto* manager = dynamic_cast<ZentroGame::GameManager*>(f.world.Assets().Find("race/GameManager"));
    ASSERT_NE(manager, nullptr);
    // A data asset can be a callback target as well as a component; the last entry started the
    // game on the manager.
    EXPECT_TRUE(manager->IsGameStarted());
    p->onCount.Invoke(5);
    // 42 came from the file through onPoke, and 5 was passed by this Invoke.
    EXPECT_EQ(p->counted, (std::vector<int>{42, 5}));
    // SetSpeed is handed the int 5 and stores it as a float, so the list's argument is converted
    // where the types allow it.
    EXPECT_FLOAT_EQ(p->speed, 5.0f);
}

// One faulty callback entry. The pointer tail is what follows the entry's own pointer, such as
// /argument/asset.
struct BadCallback {
    std::string entry;
    std::string pointerTail;
    std::string message;
};

class ContentLoaderBadCallbackTest : public ::testing::TestWithParam<BadCallback> {};

TEST_P(ContentLoaderBadCallbackTest, IsRefused) {
    const BadCallback& c = GetParam();
    // The entry goes into onCount, which passes a 32-bit int. That int is what the messages about
    // passed arguments refer to.
    Fixture f(
        {{"scenes/Bad.scene.json",
          SceneText(
              "Bad",
              R"({"id": "p", "components": [{"id": "probe", "type": "ContentTest.Probe", "fields": {"onCount": [)" +
                  c.entry + "]}}]}")}});
    ContentErrors errors;
    EXPECT_EQ(f.loader->LoadScene("Bad", -1, errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << FormatErrors(errors);
    // An exact match, unlike the check for bad fields. The entry is the only one in its list,
    // hence the fixed index 0.
    EXPECT_EQ(errors[0].pointer, "/objects/0/components/0/fields/onCount/0" + c.pointerTail);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
}

// Say and Follow cannot take the int the list passes, so with no fixed argument the operation is
// at fault. A fixed argument that cannot be converted is reported at the argument instead:
// 3000000000 is above the 32-bit maximum of 2147483647. Poke belongs to the probe component, so
// aiming it at the object that carries the probe finds no such operation.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentLoaderBadCallbackTest,
    ::testing::Values(
        BadCallback{R"({"target": {"component": "probe"}, "operation": "Say"})", "/operation",
                    "takes string as argument 1, but this list passes 32-bit signed integer"},
        BadCallback{R"({"target": {"component": "probe"}, "operation": "Follow"})", "/operation",
                    "takes reference to SceneObject as argument 1"},
        BadCallback{R"({"target": {"component": "probe"}, "operation": "Poke", "argument": 1})", "/argument",
                    "takes 0 arguments; a fixed argument needs an operation of one"},
        BadCallback{R"({"target": {"component": "probe"}, "operation": "Count", "argument": 3000000000})", "/argument",
                    "out of range for a 32-bit signed integer"},
        BadCallback{
            R"({"target": {"component": "probe"}, "operation": "Follow", "argument": {"asset": "race/GameManager"}})",
            "/argument/asset", "expected a reference to SceneObject"},
        BadCallback{R"({"target": {"object": "p"}, "operation": "Poke"})", "/operation",
                    "unknown operation \"Poke\" on SceneObject"},
        BadCallback{R"({"target": {"template": "templates/X"}, "operation": "Poke"})", "/target/template",
                    "a template cannot be a callback target"},
        BadCallback{R"({"target": {"component": "probe"}})", "/operation", "missing \"operation\""},
        BadCallback{R"({"target": {"component": "probe"}, "operation": "Poke", "when": "now"})", "/when",
                    "unknown key \"when\""}));

TEST(ContentLoaderTest, MalformedInputNeverThrowsAndAddsNothing) {
    // Ranges from texts that are no JSON at all to valid JSON with wrong shapes inside. The 200
    // brackets exceed the nesting limit, \xff\xfe is not valid UTF-8, and 18446744073709551615
    // does not fit a signed 64-bit version number.
    const std::vector<std::string> inputs = {
        "",
        "null",
        "[]",
        "{",
        "{\"format\": 1}",
        "{\"format\": \"1\"}",
        "{\"format\": 1, \"objects\": 5}",
        "{\"format\": 1, \"name\": \"X\", \"objects\": [5, null, [], {\"children\": 3}, {\"components\": [7]}]}",
        "{\"format\": 1, \"name\": \"X\", \"objects\": [{\"template\": 3, \"overrides\": []}]}",
        "{\"format\": 1, \"type\": [], \"fields\": 3}",
        std::string(200, '[') + std::string(200, ']'),
        "\xff\xfe{}",
        "{\"format\": 18446744073709551615}",
        "{\"format\": -1}"};
    for (const std::string& text : inputs) {
        // A new world and loader for each text, so the emptiness checks below speak for that text
        // alone.
        World world;
        ContentLoader loader(world, ToSource(BaseFiles()));
        ContentErrors sceneErrors;
        ContentErrors assetErrors;
        EXPECT_NO_THROW({
            EXPECT_EQ(loader.PrepareSceneFromText("X", text, sceneErrors), nullptr) << text;
            EXPECT_EQ(loader.LoadAssetFromText("fuzz", text, assetErrors), nullptr) << text;
        });
        EXPECT_FALSE(sceneErrors.empty()) << text;
        EXPECT_FALSE(assetErrors.empty()) << text;
        EXPECT_TRUE(world.Assets().All().empty());
        EXPECT_TRUE(world.Scenes().empty());
    }
}

// The scene itself refers only to the event, and the manager is loaded afterwards. It works
// because both loads end up with the same onGameStarted asset in the world. The scene comes first,
// so its listener is in place before the race starts.
TEST(ContentLoaderTest, ListenerInSceneForwardsRaceStartToAComponentOperation) {
    Fixture f({{"scenes/Race.scene.json", SceneText("Race", R"(
        {"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe"}]},
        {"name": "Listener", "components": [{"type": "GameEventListener", "fields": {
            "_event": {"asset": "events/onGameStarted"},
            "_response": [{"target": {"component": "probe"}, "operation": "Poke"}]}}]})")}});
    ContentErrors errors;
    platform::Scene* scene = f.loader->LoadScene("Race", -1, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    auto* manager = f.loader->LoadAsset<ZentroGame::GameManager>("race/GameManager", errors);
    ASSERT_NE(manager, nullptr) << FormatErrors(errors);
    Probe* probe = FindProbe(*scene, "P");
    manager->StartGame();
    f.world.Frame(0.016f);  // the listener answers through a zero-delay timer
    EXPECT_EQ(probe->pokes, 1);
    manager->WinGame();
    f.world.Frame(0.016f);
    // Winning raises a different event, so the count must not move even after another frame.
    EXPECT_EQ(probe->pokes, 1);
}

TEST(ContentLoaderTest, ShippedGameSceneHidesStartScreenWhenTheRaceStarts) {
    World world;
    // Reads the content the game ships with, so a change to those files can break this test
    // without any change in code.
    ContentLoader loader(world, std::make_shared<DirectorySource>(RACER_CONTENT_DIR));
    ContentErrors errors;
    platform::Scene* scene = loader.LoadScene("Game", 0, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    SceneObject* startScreen = scene->Find("StartScreen");
    ASSERT_NE(startScreen, nullptr);
    auto* manager = loader.LoadAsset<ZentroGame::GameManager>("race/GameManager", errors);
    ASSERT_NE(manager, nullptr);
    // Without this check a screen that was hidden from the beginning would pass the test.
    EXPECT_TRUE(startScreen->ActiveSelf());
    manager->StartGame();
    // The listener answers through a timer, so the screen is hidden only once a frame has run.
    world.Frame(0.016f);
    EXPECT_FALSE(startScreen->ActiveSelf());
}

// A callback keeps its fixed argument for as long as the list lives, which can be longer than the
// object it names. The argument must then read as null instead of pointing at freed memory.
TEST(ContentLoaderTest, FixedObjectArgumentReadsNullOnceItsObjectIsFreed) {
    Fixture f({{"scenes/Gone.scene.json", SceneText("Gone", R"(
        {"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe", "fields": {
            "onPoke": [{"target": {"component": "probe"}, "operation": "Follow", "argument": {"object": "doomed"}}]}}]},
        {"id": "doomed", "name": "Doomed"})")}});
    ContentErrors errors;
    platform::Scene* scene = f.loader->LoadScene("Gone", -1, errors);
    ASSERT_NE(scene, nullptr) << FormatErrors(errors);
    Probe* probe = FindProbe(*scene, "P");
    ASSERT_NE(probe, nullptr);
    probe->onPoke.Invoke();
    EXPECT_EQ(probe->followed, scene->Find("Doomed"));
    f.world.Destroy(scene->Find("Doomed"));
    // The frame gives the destruction time to complete before the second Invoke.
    f.world.Frame(0.016f);
    probe->onPoke.Invoke();
    // The callback still runs after the object is gone; only its argument has become null.
    EXPECT_EQ(probe->followCalls, 2);
    EXPECT_EQ(probe->followed, nullptr);
}

TEST(ContentLoaderTest, TheProjectsLayerNamesBecomeTheEnginesForQueriesByName) {
    // Layer names are shared by the whole process, not kept per world. Resetting here and at the
    // end keeps this test apart from the others in both directions.
    LayerNames::Reset();
    // Shows that the engine does not know the name by itself, so the 8 found below must come from
    // the project file.
    ASSERT_EQ(LayerMask::NameToLayer("Interactable"), -1);
    {
        Fixture f({{"project.json", R"({"format": 1, "layers": {"Default": 0, "UI": 5, "Interactable": 8, "Kerb": 12},
                                        "tags": ["Untagged"], "scenes": ["Game", "Level1"]})"}});
        ASSERT_TRUE(f.loader->ProjectErrors().empty());
        EXPECT_EQ(LayerMask::NameToLayer("Interactable"), 8);
        EXPECT_EQ(LayerMask::NameToLayer("Kerb"), 12);
        // A mask has one bit per layer: 256 for layer 8 plus 4096 for layer 12 gives 4352.
        EXPECT_EQ(LayerMask::GetMask({"Interactable", "Kerb"}), (1 << 8) | (1 << 12));
        EXPECT_EQ(LayerMask::LayerToName(4), "Water") << "layers the project leaves unnamed keep their names";
    }
    // Clears the names set by the good project, or the last check could find the old 8.
    LayerNames::Reset();
    // A broken project names nothing.
    Fixture broken({{"project.json", R"({"format": 1, "layers": {"Interactable": "eight"}})"}});
    EXPECT_FALSE(broken.loader->ProjectErrors().empty());
    EXPECT_EQ(LayerMask::NameToLayer("Interactable"), -1);
    LayerNames::Reset();
}
