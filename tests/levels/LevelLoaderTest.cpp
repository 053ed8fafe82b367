/*
 * Drives the level loader, and the track points that levels save and apply, against content
 * generated on disk for each test. A test writes its project, opens a host on it and fetches the
 * loader as an asset; the loader leads to the level system, the one progression that loader,
 * levels and setter share. Scene loads finish on later frames, so tests run a few frames between
 * asking for a scene and looking at it. A level scene that is already open is the exception and is
 * ready within the call.
 */
#include "levels/LevelLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "levels/EnvironmentRoot.h"
#include "levels/SplinePointSetter.h"
#include "platform/content/SceneManager.h"
#include "platform/core/FindComponents.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "platform/spline/SplinePath.h"
#include "tests/levels/ProgressionContent.h"

namespace {

using GameAssets::Scripts::Level::LevelLoader;

/// A build of "Game", `scenes` level scenes and a scene "FreeRoam" that is no level, over a progression of chapters {3,
/// 4} (restart (1, 1)); each level scene has two roots with an environment root (the first named "First") and a track
/// spline moved to x = 5.
class LoaderContent : public levels_test::ProgressionContent {
public:
    // The scene list grows as JSON text while the scene files are written, and goes into
    // project.json once it is complete. With two levels it reads "Game", "Level1", "Level2",
    // "FreeRoam". Game is only listed here; the tests that look that scene up write its file
    // themselves.
    explicit LoaderContent(const std::string& tag, int scenes = 7) : ProgressionContent(tag, {3, 4}, 1, 1) {
        std::string list = R"("Game")";
        // The second spline point lies at z = 10 * n, so each level's track has a length of its
        // own: 20 for Level2, 50 for Level5.
        for (int n = 1; n <= scenes; ++n) {
            list += R"(, "Level)" + std::to_string(n) + R"(")";
            Write("scenes/Level" + std::to_string(n) + ".scene.json", R"({"format": 1, "name": "Level)" +
                                                                          std::to_string(n) + R"(", "objects": [
                      {"name": "First", "components": [{"type": "EnvironmentRoot"}]},
                      {"name": "Second", "components": [{"type": "EnvironmentRoot"}]},
                      {"id": "track", "name": "Track", "position": [5, 0, 0], "rotation": [0, 90, 0],
                       "components": [{"type": "SplinePath", "fields": {"type": "Linear", "points": [
                         {"position": [0, 0, 0]}, {"position": [0, 0, )" + std::to_string(10 * n) +
                                                                          R"(]}]}}]}]})");
        }
        // A scene after the levels must not count as one: the fallback to Level1 still applies past the last.
        list += R"(, "FreeRoam")";
        Write("scenes/FreeRoam.scene.json", R"({"format": 1, "name": "FreeRoam", "objects": [{"name": "Walker"}]})");
        Write("project.json", R"({"format": 1, "scenes": [)" + list + "]}");
        Write("assets/levels/LevelLoader.asset.json", R"({"format": 1, "type": "LevelLoader", "name": "LevelLoader",
              "fields": {"levelSystem": {"asset": "levels/GameLevelSystem"}, "onNextLevelLoaded": {"asset": "events/ready"}}})");
        Write("assets/events/ready.asset.json", R"({"format": 1, "type": "GameEvent", "name": "ready"})");
    }

    // The host opens the content as it is on disk, so a test must write its extra or replacement
    // files before calling this.
    std::unique_ptr<GameHost> OpenHostWithScenes() const {
        GameHost::Options o;
        o.contentDir = Path();
        o.settings = true;
        o.settingsPath = StorePath();
        o.sceneManager = true;
        return std::make_unique<GameHost>(o);
    }
};

// The collected errors are dropped with the local list, so a failed load shows only as a null
// pointer.
LevelLoader* LoaderOf(GameHost& host) {
    platform::content::ContentErrors errors;
    return host.Loader().LoadAsset<LevelLoader>("levels/LevelLoader", errors);
}

void RunFrames(GameHost& host, int frames) {
    for (int i = 0; i < frames; ++i) host.GetWorld().Frame(1.0f / 60.0f);
}

// The global index counts from zero and the scene names from one, so index 4 asks for Level5.
// buildLevels is how many level scenes the project lists.
struct SceneCase {
    int globalIndex;
    int buildLevels;
    std::string expectedScene;
};

class LevelLoaderSceneTest : public testing::TestWithParam<SceneCase> {};

TEST_P(LevelLoaderSceneTest, LoadsTheLevelSceneByNumberWithTheFallbackToLevel1) {
    const SceneCase& c = GetParam();
    // Both numbers go into the tag because index 4 is used with two builds; the index alone would
    // give those cases the same tag.
    LoaderContent content("loader" + std::to_string(c.globalIndex) + "-" + std::to_string(c.buildLevels),
                          c.buildLevels);
    auto host = content.OpenHostWithScenes();
    LevelLoader* loader = LoaderOf(*host);
    ASSERT_NE(loader, nullptr);
    // The chapters hold 3 and 4 levels, so global indexes 0 to 2 fall in the first chapter and 3
    // to 6 in the second. Index 4 is the second level of the second chapter.
    const auto [chapter, level] = loader->GetLevelSystem()->PositionOfGlobalIndex(c.globalIndex);
    loader->GetLevelSystem()->SetLevel(chapter, level);
    int raised = 0;
    platform::content::ContentErrors errors;
    auto* ready = host->Loader().LoadAsset<ZentroFramework::Events::GameEvent>("events/ready", errors);
    // The listener is in place before the load, so an event raised inside the call would be
    // counted and fail the next check.
    const auto sub = ready->AddListener(platform::Delegate<>([&] { ++raised; }));
    loader->LoadFirstLevel();
    EXPECT_EQ(raised, 0) << "an additive load completes on a later frame";
    RunFrames(*host, 3);
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(loader->CurrentLevelElements().has_value());
    EXPECT_EQ(loader->CurrentLevelElements()->SceneName(), c.expectedScene);
    ASSERT_NE(loader->CurrentLevelElements()->GetEnvironmentRoot(), nullptr);
    // The scene has two environment roots; the one that comes first in the scene must be taken.
    EXPECT_EQ(loader->CurrentLevelElements()->GetEnvironmentRoot()->Owner().Name(), "First");
    EXPECT_EQ(loader->CurrentLevelElements()->GetEnvironmentRoot()->InitializedWith(), loader->CurrentLevel());
    EXPECT_EQ(loader->CurrentLevel(), loader->GetLevelSystem()->Current());
}

// With five level scenes, index 4 is the last that has a scene of its own, and index 5 would need
// Level6, so it falls back to Level1. The two cases stand on either side of that edge.
INSTANTIATE_TEST_SUITE_P(Numbers, LevelLoaderSceneTest,
                         testing::Values(SceneCase{0, 7, "Level1"}, SceneCase{4, 7, "Level5"},
                                         SceneCase{5, 5, "Level1"}, SceneCase{4, 5, "Level5"}));

TEST(LevelLoaderTest, AnOpenLevelSceneIsMadeReadyWithinTheCall) {
    LoaderContent content("open");
    auto host = content.OpenHostWithScenes();
    // The level scene is opened ahead of the loader, which makes it the current level: scene
    // number 3 is level index 2.
    ASSERT_TRUE(host->LoadLevel(3).Ok());
    LevelLoader* loader = LoaderOf(*host);
    const size_t scenesBefore = host->GetWorld().Scenes().size();
    loader->LoadFirstLevel();
    ASSERT_TRUE(loader->CurrentLevelElements().has_value());
    EXPECT_EQ(loader->CurrentLevelElements()->SceneName(), "Level3");
    EXPECT_EQ(loader->CurrentLevelElements()->LevelIndex(), 2);
    // No frame has run since the call. Nothing pending and an unchanged scene count show that the
    // open scene was used and not loaded a second time.
    EXPECT_EQ(host->Scenes()->PendingCount(), 0u);
    EXPECT_EQ(host->GetWorld().Scenes().size(), scenesBefore);
}

TEST(LevelLoaderTest, RestartAndPreviousReloadTheMainSceneAndRaiseNoProgressionChannel) {
    LoaderContent content("restart");
    content.Write("scenes/Game.scene.json", R"({"format": 1, "name": "Game", "objects": []})");
    auto host = content.OpenHostWithScenes();
    ASSERT_TRUE(host->LoadLevel(5).Ok());
    LevelLoader* loader = LoaderOf(*host);
    std::string raised;
    platform::content::ContentErrors errors;
    std::vector<platform::rx::Subscription> subs;
    // Each listener appends its channel's name to one string. An empty string then means that no
    // channel was raised, and an exact match means that just that one was, and once. The name is
    // captured by value because the loop variable changes on each pass.
    for (const char* e :
         {"events/onLevelPassed", "events/onChapterPassed", "events/onLevelsReset", "events/onChapterReset"})
        subs.push_back(host->Loader().LoadAsset<ZentroFramework::Events::GameEventBase<>>(e, errors)->AddListener(
            platform::Delegate<>([&raised, e] { raised += e; })));
    const int virtualBefore = loader->GetLevelSystem()->VirtualLevelIndexForUI();
    loader->RestartLevel();
    RunFrames(*host, 2);
    // LoadLevel(5) put the progression at index 4. A restart keeps both that and the number shown
    // to the player, while going back lowers each by one.
    EXPECT_EQ(loader->GetLevelSystem()->CurrentLevelIndex(), 4);
    EXPECT_EQ(loader->GetLevelSystem()->VirtualLevelIndexForUI(), virtualBefore);
    EXPECT_EQ(host->GetWorld().FindScene("Level5"), nullptr) << "the single load drops the level scene";
    ASSERT_NE(host->GetWorld().FindScene("Game"), nullptr);
    loader->LoadPreviousLevel();
    RunFrames(*host, 2);
    EXPECT_EQ(loader->GetLevelSystem()->CurrentLevelIndex(), 3);
    EXPECT_EQ(loader->GetLevelSystem()->VirtualLevelIndexForUI(), virtualBefore - 1);
    EXPECT_EQ(raised, "");
    // The step goes from index 3 to index 4, both in the second chapter, so only the level channel
    // is raised. It is raised within the call, as no frame runs before the check.
    loader->LoadNextLevel();
    EXPECT_EQ(raised, "events/onLevelPassed");
}

TEST(LevelLoaderTest, LoadSceneNamedReplacesTheOpenScenesAndAnUnlistedNameKeepsThem) {
    LoaderContent content("named");
    content.Write("scenes/Game.scene.json", R"({"format": 1, "name": "Game", "objects": []})");
    auto host = content.OpenHostWithScenes();
    ASSERT_TRUE(host->LoadLevel(2).Ok());
    LevelLoader* loader = LoaderOf(*host);
    ASSERT_NE(loader, nullptr);
    // Finding the operation by name proves that it is registered on the type; the calls below go
    // straight to the method.
    const auto* op = loader->GetType().FindOperation("LoadSceneNamed");
    ASSERT_NE(op, nullptr) << "content can call it";

    {
        platform::LogCapture log;
        loader->LoadSceneNamed("Nowhere");
        // The frames give a load that was wrongly queued the time to replace the open scenes
        // before they are looked up.
        RunFrames(*host, 2);
        EXPECT_TRUE(log.Contains("Nowhere"));
        EXPECT_NE(host->GetWorld().FindScene("Game"), nullptr);
        EXPECT_NE(host->GetWorld().FindScene("Level2"), nullptr);
    }

    loader->LoadSceneNamed("FreeRoam");
    RunFrames(*host, 2);
    // A count of one shows that both Game and Level2 were dropped, not just the level scene.
    ASSERT_EQ(host->GetWorld().Scenes().size(), 1u);
    ASSERT_NE(host->GetWorld().FindScene("FreeRoam"), nullptr);
    EXPECT_NE(host->GetWorld().FindScene("FreeRoam")->Find("Walker"), nullptr);

    loader->LoadSceneNamed("Game");
    RunFrames(*host, 2);
    EXPECT_NE(host->GetWorld().FindScene("Game"), nullptr);
    EXPECT_EQ(host->GetWorld().FindScene("FreeRoam"), nullptr);
    EXPECT_EQ(loader->GetLevelSystem()->CurrentLevelIndex(), 1) << "the progression is where it was";
}

TEST(TrackLayoutTest, SavesWorldPointsAndTheSetterAppliesTheCurrentLevel) {
    LoaderContent content("points");
    auto host = content.OpenHostWithScenes();
    ASSERT_TRUE(host->LoadLevel(2).Ok());
    auto* progression = LoaderOf(*host)->GetLevelSystem();
    // The progression hands out its levels by a more general type, while saving and loading track
    // points needs the concrete level.
    auto* level = dynamic_cast<GameAssets::Scripts::Level::GameLevel*>(progression->Current());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->SavePoints());
    // The spline object sits at x = 5, turned 90 degrees: the saved point is where the world sees it.
    auto* spline = platform::FindComponent<platform::SplinePath>(host->GetWorld());
    ASSERT_EQ(level->SplinePoints().size(), 2u);
    EXPECT_NEAR(level->SplinePoints()[1].position.x, spline->GetPoints()[1].position.x, 1e-4);
    // Level2's second point is (0, 0, 20) in the spline's own space. The 90 degree turn about y
    // carries z onto x, and the object's position adds 5, which gives x = 25 and z = 0.
    EXPECT_NEAR(level->SplinePoints()[1].position.x, 25.0f, 1e-3);
    EXPECT_NEAR(level->SplinePoints()[1].position.z, 0.0f, 1e-3);
    // Saving again after the spline changed replaces the array and follows the point count.
    auto points = spline->GetPoints();
    // The spline takes and returns its points in world space, so this one is (1, 2, 3) in the
    // world although its object is moved and turned.
    points.push_back(platform::SplinePoint::At({1, 2, 3}));
    spline->SetPoints(points);
    ASSERT_TRUE(level->SavePoints());
    EXPECT_EQ(level->SplinePoints().size(), 3u);
    // Loaded into a spline placed elsewhere, the points land at the same world positions.
    spline->Owner().SetPosition({-40, 0, 7});
    ASSERT_TRUE(level->LoadPoints());
    EXPECT_NEAR(spline->GetPoints()[2].position.x, 1.0f, 1e-3);
    EXPECT_NEAR(spline->GetPoints()[2].position.z, 3.0f, 1e-3);
}

}  // namespace

namespace {

TEST(SplinePointSetterTest, AppliesTheCurrentLevelWhenEnabledAndKeepsTheShapeWhileEnabled) {
    LoaderContent content("setter");
    // The two levels' tracks end at z = 33 and z = 44, so the end point alone tells which level
    // was applied.
    for (int n : {3, 4})
        content.Write("assets/levels/list/L" + std::to_string(n) + ".asset.json",
                      R"({"format": 1, "type": "GameLevel", "name": "L)" + std::to_string(n) +
                          R"(", "fields": {"splinePoints": [{"position": [1, 0, 0]}, {"position": [1, 0, )" +
                          std::to_string(n * 11) + R"(]}]}})");
    // This replaces the Level3 scene that the constructor wrote. Its own spline ends at z = 9, so
    // reading 33 later proves that the setter put the level's points in.
    content.Write("scenes/Level3.scene.json", R"({"format": 1, "name": "Level3", "objects": [
        {"id": "track", "name": "Track", "position": [5, 0, 0], "components": [
          {"type": "SplinePath", "fields": {"type": "Linear", "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 9]}]}},
          {"id": "setter", "type": "SplinePointSetter", "fields": {"trackSpline": {"object": "track"},
            "gameLevelSystem": {"asset": "levels/GameLevelSystem"}}}]}]})");
    auto host = content.OpenHostWithScenes();
    ASSERT_TRUE(host->LoadLevel(3).Ok());
    auto* spline = platform::FindComponent<platform::SplinePath>(host->GetWorld());
    auto* setter = platform::FindComponent<SplinePointSetter>(host->GetWorld());
    ASSERT_TRUE(spline && setter);
    EXPECT_NEAR(spline->GetPoints()[1].position.z, 33.0f, 1e-4);
    EXPECT_NEAR(spline->GetPoints()[1].position.x, 1.0f, 1e-4) << "world space, though the track object sits at x = 5";
    EXPECT_EQ(setter->AppliedLevel()->Name(), "L3");
    // The setter and the loader name the same level system asset, so this advance changes the
    // setter's current level too. The track must still keep its shape, as the setter applies a
    // level only when it becomes enabled.
    LoaderOf(*host)->GetLevelSystem()->ProceedToNextLevel();
    EXPECT_NEAR(spline->GetPoints()[1].position.z, 33.0f, 1e-4);
    // Switching the setter off and on makes it read the current level again, which is now L4.
    setter->SetEnabled(false);
    setter->SetEnabled(true);
    EXPECT_NEAR(spline->GetPoints()[1].position.z, 44.0f, 1e-4);
    EXPECT_EQ(setter->AppliedLevel()->Name(), "L4");
}

}  // namespace
