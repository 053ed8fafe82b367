/*
 * Pins the rules for content paths and how a path becomes a file name. CheckContentPath answers
 * with the reason for refusing a path, so an empty string means the path is accepted.
 */
#include "platform/content/ContentPaths.h"

#include <gtest/gtest.h>

using namespace platform::content;

TEST(ContentPathsTest, WellFormedPathsPass) {
    for (const char* path : {"race/GameManager", "events/onGameStarted", "vehicle/materials/Car Paint", "a.b-c_d"})
        EXPECT_EQ(CheckContentPath(path), "") << path;
}

TEST(ContentPathsTest, PathsThatCouldLeaveTheContentFolderAreRefused) {
    for (const char* path : {"", "../secret", "race/../../etc/passwd", "/etc/passwd", "race//x", "race/", "./x", "a\\b",
                             "a:b", "tab\there"})
        EXPECT_NE(CheckContentPath(path), "") << path;
    // Each character here is legal, so the length alone is the reason for the refusal.
    EXPECT_NE(CheckContentPath(std::string(201, 'a')), "");
}

TEST(ContentPathsTest, FileNamesFollowTheLayout) {
    EXPECT_EQ(AssetFile("race/GameManager"), "assets/race/GameManager.asset.json");
    EXPECT_EQ(TemplateFile("templates/vehicle/Tire"), "templates/vehicle/Tire.template.json");
    EXPECT_EQ(SceneFile("Level3"), "scenes/Level3.scene.json");
}
