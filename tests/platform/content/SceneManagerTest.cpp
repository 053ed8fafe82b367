/*
 * Drives scene loads and unloads through a real world and checks when they happen and what
 * survives them. A single load asked for outside a frame runs at once, while additive loads and
 * unloads wait in a queue until a later World::Frame. Each request returns an operation object
 * that tells whether it is done, whether it succeeded and which errors it met. A load that fails
 * must leave the loaded scenes as they were.
 */
#include "platform/content/SceneManager.h"

#include <gtest/gtest.h>

#include "race/GameManager.h"
#include "tests/platform/content/ContentFixture.h"
#include "tests/platform/content/ContentTestTypes.h"

using namespace platform;
using namespace platform::content;
using namespace content_test;

namespace {

// Members are destroyed in reverse order, so the subscription ends before the manager goes, and
// the manager and loader go before the world they were given. Keep that order when adding members.
struct Fixture {
    explicit Fixture(std::initializer_list<std::pair<const std::string, std::string>> extra = {}) {
        Files files = BaseFiles();
        // An extra entry with a base file's path replaces that file; a new path adds one.
        for (auto& [path, text] : extra) files[path] = text;
        loader = std::make_unique<ContentLoader>(world, ToSource(files));
        scenes = std::make_unique<SceneManager>(world, *loader);
        listening = scenes->AddSceneLoadedListener(
            [this](Scene& scene, LoadSceneMode mode) { loaded.emplace_back(scene.Name(), mode); });
    }
    World world;
    std::unique_ptr<ContentLoader> loader;
    std::unique_ptr<SceneManager> scenes;
    platform::rx::ScopedSubscription listening;
    std::vector<std::pair<std::string, LoadSceneMode>> loaded;
};

}  // namespace

TEST(SceneManagerTest, BuildListComesFromTheProject) {
    Fixture f;
    EXPECT_EQ(f.scenes->SceneCountInBuildSettings(), 3);
    EXPECT_EQ(f.scenes->SceneNameAt(0), "Game");
    EXPECT_EQ(f.scenes->SceneNameAt(2), "Level2");
    // The list has three scenes, so index 3 is one past the end and gives an empty name.
    EXPECT_EQ(f.scenes->SceneNameAt(3), "");
    EXPECT_EQ(f.scenes->BuildIndexOf("Level1"), 1);
    // The fixture registers neither object by hand, so their own setup must have made them
    // available as world services.
    EXPECT_EQ(f.world.Service<SceneManager>(), f.scenes.get());
    EXPECT_EQ(f.world.Service<ContentLoader>(), f.loader.get());
}

TEST(SceneManagerTest, SingleLoadOutsideTheFrameIsImmediate) {
    Fixture f;
    auto op = f.scenes->LoadScene("Game");
    // No frame has run yet, so the success proves the load finished inside the LoadScene call.
    EXPECT_TRUE(op->Succeeded());
    Scene* game = f.scenes->GetSceneByName("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->BuildIndex(), 0);
    ASSERT_EQ(f.loaded.size(), 1u);
    EXPECT_EQ(f.loaded[0], std::make_pair(std::string("Game"), LoadSceneMode::Single));
    auto roots = SceneManager::GetRootObjects(*game);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "StartScreen");
    EXPECT_EQ(roots[1]->Name(), "OnGameStarted");
}

TEST(SceneManagerTest, AdditiveLoadCompletesOnALaterFrameAndNotifies) {
    Fixture f;
    f.scenes->LoadScene("Game");
    // Forgets the notification for Game, so the list checked at the end can hold only the one for
    // Level1.
    f.loaded.clear();
    auto op = f.scenes->LoadScene("Level1", LoadSceneMode::Additive);
    bool completed = false;
    op->OnCompleted([&](const SceneOperation& done) { completed = done.Succeeded(); });
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(f.scenes->GetSceneByName("Level1"), nullptr);
    f.world.Frame(0.016f);
    EXPECT_TRUE(completed);
    Scene* level = f.scenes->GetSceneByName("Level1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->BuildIndex(), 1);
    EXPECT_NE(f.scenes->GetSceneByName("Game"), nullptr);
    ASSERT_EQ(f.loaded.size(), 1u);
    EXPECT_EQ(f.loaded[0], std::make_pair(std::string("Level1"), LoadSceneMode::Additive));
}

TEST(SceneManagerTest, AdditiveLoadRequestedDuringAFrameWaitsForTheNextOne) {
    Fixture f;
    std::shared_ptr<SceneOperation> op;
    const platform::rx::ScopedSubscription requester = f.world.AddFrameCallback([&] {
        // The callback runs in both frames. The check on op keeps it to one request, and the
        // operation tested below stays the same one.
        if (!op) op = f.scenes->LoadScene(2, LoadSceneMode::Additive);
    });
    f.world.Frame(0.016f);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone());
    f.world.Frame(0.016f);
    EXPECT_TRUE(op->Succeeded());
    EXPECT_NE(f.scenes->GetSceneByName("Level2"), nullptr);
}

TEST(SceneManagerTest, SingleLoadDropsTheLevelAndKeepsDataAssetsWithTheirState) {
    Fixture f;
    f.scenes->LoadScene("Game");
    f.scenes->LoadScene("Level1", LoadSceneMode::Additive);
    f.world.Frame(0.016f);
    ASSERT_NE(f.scenes->GetSceneByName("Level1"), nullptr);
    auto* manager = dynamic_cast<ZentroGame::GameManager*>(f.world.Assets().Find("race/GameManager"));
    ASSERT_NE(manager, nullptr);
    manager->StartGame();
    const size_t assetCount = f.world.Assets().All().size();
    SceneObject* oldStartScreen = f.scenes->GetSceneByName("Game")->Find("StartScreen");
    // The load below destroys this object, which leaves oldStartScreen dangling. The Ref turns
    // false instead, so it can still be tested afterwards.
    Ref<SceneObject> oldRef(oldStartScreen);

    f.scenes->LoadScene("Game", LoadSceneMode::Single);
    EXPECT_EQ(f.scenes->GetSceneByName("Level1"), nullptr);
    ASSERT_EQ(f.world.Scenes().size(), 1u);
    EXPECT_FALSE(oldRef);
    // Same pointer, same started state and same asset count together show that the reload reused
    // the loaded assets instead of building a second set.
    EXPECT_EQ(f.world.Assets().Find("race/GameManager"), manager);
    EXPECT_TRUE(manager->IsGameStarted());
    EXPECT_EQ(f.world.Assets().All().size(), assetCount);
    // The fresh main scene is wired to the same assets.
    EXPECT_NE(f.scenes->GetSceneByName("Game")->Find("StartScreen"), nullptr);
}

TEST(SceneManagerTest, SingleLoadAskedFromInsideTheOldSceneIsSafe) {
    Fixture f({{"scenes/Game.scene.json", R"({"format": 1, "name": "Game", "objects": [
        {"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe"}]}]})"}});
    f.scenes->LoadScene("Game");
    Scene* game = f.scenes->GetSceneByName("Game");
    ASSERT_NE(game, nullptr);
    SceneObject* p = game->Find("P");
    ASSERT_NE(p, nullptr);
    Probe* probe = p->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    Ref<Probe> ref(probe);
    // A component of the old scene asks for the reload while it is running.
    probe->onPoke.AddListener([&] {
        // This runs inside the probe's own onPoke. Dropping the old scene here would destroy the
        // callback list while it is being invoked, so even a single load has to wait when asked
        // for during a frame.
        f.scenes->LoadScene("Game");
        EXPECT_TRUE(ref);  // still alive inside its own call
    });
    const platform::rx::ScopedSubscription poker = f.world.AddFrameCallback([&] {
        if (ref) ref->onPoke.Invoke();
    });
    f.world.Frame(0.016f);
    EXPECT_TRUE(ref);  // asked after the manager's step: it happens at the next one
    // The manager's step comes first in this frame and replaces the scene. The poker then finds
    // ref empty and does not ask again.
    f.world.Frame(0.016f);
    EXPECT_FALSE(ref);
    ASSERT_NE(f.scenes->GetSceneByName("Game"), nullptr);
    EXPECT_EQ(f.world.Scenes().size(), 1u);
}

TEST(SceneManagerTest, BrokenSceneKeepsTheLoadedScenes) {
    // The layer name "Nowhere" is not in the project's layers, so Level2 is listed in the build
    // but cannot be loaded.
    Fixture f({{"scenes/Level2.scene.json", R"({"format": 1, "name": "Level2", "objects": [{"layer": "Nowhere"}]})"}});
    f.scenes->LoadScene("Game");
    auto op = f.scenes->LoadScene("Level2");
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    ASSERT_EQ(op->Errors().size(), 1u);
    EXPECT_EQ(op->Errors()[0].pointer, "/objects/0/layer");
    // A single load normally drops the old scenes. This one failed, so Game must still be there.
    EXPECT_NE(f.scenes->GetSceneByName("Game"), nullptr);
    auto additive = f.scenes->LoadScene("Level2", LoadSceneMode::Additive);
    f.world.Frame(0.016f);
    EXPECT_TRUE(additive->IsDone());
    EXPECT_FALSE(additive->Succeeded());
    EXPECT_EQ(f.world.Scenes().size(), 1u);
}

TEST(SceneManagerTest, UnknownScenesFailAtOnce) {
    Fixture f;
    // Additive loads usually wait for a frame, but a name outside the build list is refused right
    // away and never queued.
    auto byName = f.scenes->LoadScene("Level9", LoadSceneMode::Additive);
    EXPECT_TRUE(byName->IsDone());
    EXPECT_FALSE(byName->Succeeded());
    auto byIndex = f.scenes->LoadScene(7);
    EXPECT_FALSE(byIndex->Succeeded());
    // Level1 is a valid build index but has not been loaded, so there is nothing to unload.
    auto unload = f.scenes->UnloadSceneAsync(1);
    EXPECT_FALSE(unload->Succeeded());
    EXPECT_EQ(f.scenes->PendingCount(), 0u);
}

TEST(SceneManagerTest, UnloadAndReloadOfTheSameLevelRunInRequestOrder) {
    Fixture f;
    f.scenes->LoadScene("Game");
    f.scenes->LoadScene("Level1", LoadSceneMode::Additive);
    f.world.Frame(0.016f);
    Scene* old = f.scenes->GetSceneByName("Level1");
    ASSERT_NE(old, nullptr);
    // Watches an object of the first Level1. The name lookup at the end can't tell the old level
    // from the new one, but this reference can.
    Ref<SceneObject> oldRoot(old->RootObjects()[0].get());
    auto unload = f.scenes->UnloadSceneAsync(1);
    auto load = f.scenes->LoadScene("Level1", LoadSceneMode::Additive);
    EXPECT_FALSE(unload->IsDone());
    // Both requests run in this one frame, the unload first. The world ends with two scenes, Game
    // and a new Level1.
    f.world.Frame(0.016f);
    EXPECT_TRUE(unload->Succeeded());
    EXPECT_TRUE(load->Succeeded());
    EXPECT_FALSE(oldRoot);
    ASSERT_NE(f.scenes->GetSceneByName("Level1"), nullptr);
    EXPECT_EQ(f.world.Scenes().size(), 2u);
}
