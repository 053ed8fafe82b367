/*
 * Runs the level command in-process against a small generated content folder and checks both the
 * exit code and the JSON left on disk. The fixture writes a project and one scene whose track
 * object is offset on x, so that world-space points and points local to the spline have different
 * numbers. Each test calls the command through Run, then re-reads the changed asset or scene from
 * the same folder.
 */
#include "app/LevelCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/levels/ProgressionContent.h"

namespace {

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

/// One level whose scene holds a track spline on an object moved to x = 5.
class LevelCommandTest : public ::testing::Test {
protected:
    // The spline ends at local (0, 0, 40) on an object at (5, 0, 0), so its world end is (5, 0,
    // 40).
    LevelCommandTest() : content("levelcmd", {1}, 0, 0) {
        content.Write("project.json", R"({"format": 1, "scenes": ["Game", "Level1"]})");
        content.Write("scenes/Level1.scene.json", R"({"format": 1, "name": "Level1", "objects": [
            {"name": "Track", "position": [5, 0, 0], "components": [{"type": "SplinePath", "fields": {"type": "Linear",
              "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 40]}]}}]}]})");
    }
    int Run(const std::vector<std::string>& args, std::string& output) {
        std::ostringstream out, err;
        const int code = app::RunLevelCommand(args, content.Path(), out, err);
        // Standard output comes first whatever the order of writing, and each call replaces the
        // text of the previous one.
        output = out.str() + err.str();
        return code;
    }
    levels_test::ProgressionContent content;
};

TEST_F(LevelCommandTest, SavePointsWritesTheWorldPointsIntoTheLevelAssetAndSaysSo) {
    std::string output;
    ASSERT_EQ(Run({"save-points", "1"}, output), 0) << output;
    EXPECT_NE(output.find("saved 2 world-space points (was 0)"), std::string::npos) << output;
    const auto asset = ReadJson(content.Path() + "/assets/levels/list/L1.asset.json");
    ASSERT_EQ(asset["fields"]["splinePoints"].size(), 2u);
    // An x of 0 here would mean that the local points were saved without the object's position.
    EXPECT_FLOAT_EQ(asset["fields"]["splinePoints"][1]["position"][0].get<float>(), 5.0f);
    EXPECT_FLOAT_EQ(asset["fields"]["splinePoints"][1]["position"][2].get<float>(), 40.0f);
    EXPECT_EQ(asset["type"], "GameLevel") << "the rest of the file is kept";
}

TEST_F(LevelCommandTest, LoadPointsWritesTheAssetPointsIntoTheSceneInTheSplinesOwnSpace) {
    // Three points replace the scene's two, so a load that kept the old count would be noticed.
    content.Write("assets/levels/list/L1.asset.json", R"({"format": 1, "type": "GameLevel", "name": "L1",
        "fields": {"splinePoints": [{"position": [5, 0, 0]}, {"position": [5, 0, 70]}, {"position": [8, 0, 90]}]}})");
    std::string output;
    ASSERT_EQ(Run({"load-points", "1"}, output), 0) << output;
    EXPECT_NE(output.find("loaded 3 points"), std::string::npos) << output;
    const auto scene = ReadJson(content.Path() + "/scenes/Level1.scene.json");
    const auto& points = scene["objects"][0]["components"][0]["fields"]["points"];
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[2]["position"][0].get<float>(), 3.0f, 1e-4) << "world x 8 is local x 3 on an object at x = 5";
    EXPECT_NEAR(points[1]["position"][2].get<float>(), 70.0f, 1e-4);
}

TEST_F(LevelCommandTest, BadRequestsAreUsageErrorsAndAnUnknownLevelIsReported) {
    std::string output;
    // Code 2 marks a request that cannot be understood, code 1 a well-formed one for a level that
    // is not there.
    EXPECT_EQ(Run({}, output), 2);
    EXPECT_EQ(Run({"paint-points", "1"}, output), 2);
    EXPECT_EQ(Run({"save-points", "7"}, output), 1);
    EXPECT_NE(output.find("Level7"), std::string::npos) << output;
}

}  // namespace
