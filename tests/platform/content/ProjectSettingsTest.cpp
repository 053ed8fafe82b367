/*
 * Loads project settings from an in-memory project.json and checks the lookups built from it. A
 * good file answers queries by layer, tag and scene name. A bad or absent one still returns a
 * settings object, but one that reports itself as not loaded and puts its problems in the caller's
 * error list.
 */
#include "platform/content/ProjectSettings.h"

#include <gtest/gtest.h>

#include "platform/content/MemorySource.h"

using namespace platform::content;

TEST(ProjectSettingsTest, ReadsLayersTagsAndTheBuildList) {
    MemorySource source;
    // The two "comment" keys must be skipped, even the one inside layers, where every other value
    // is a number.
    source.Set("project.json",
               R"({"format": 1, "comment": "x", "layers": {"comment": "y", "Default": 0, "Interactable": 8},
        "tags": ["Player"], "scenes": ["Game", "Level1"]})");
    ContentErrors errors;
    ProjectSettings project = ProjectSettings::Load(source, errors);
    ASSERT_TRUE(errors.empty()) << FormatErrors(errors);
    EXPECT_TRUE(project.IsLoaded());
    EXPECT_EQ(project.LayerByName("Interactable"), 8);
    EXPECT_FALSE(project.LayerByName("Water").has_value());
    EXPECT_EQ(project.LayerName(8), "Interactable");
    EXPECT_TRUE(project.IsKnownTag("Player"));
    EXPECT_TRUE(project.IsKnownTag("Untagged"));
    EXPECT_FALSE(project.IsKnownTag("Obstacle"));
    EXPECT_EQ(project.BuildIndexOf("Level1"), 1);
    EXPECT_EQ(project.BuildIndexOf("Level2"), -1);
}

TEST(ProjectSettingsTest, ProblemsAreReportedAndLeaveItPermissive) {
    MemorySource source;
    source.Set("project.json",
               R"({"format": 1, "layers": {"Big": 40}, "tags": [""], "scenes": ["Game", "Game", "../x"]})");
    ContentErrors errors;
    ProjectSettings project = ProjectSettings::Load(source, errors);
    // One pass collects every problem: layer number 40, the empty tag, the second "Game" and the
    // path-like "../x". The first "Game", at index 0, is not reported.
    ASSERT_EQ(errors.size(), 4u) << FormatErrors(errors);
    EXPECT_EQ(errors[0].pointer, "/layers/Big");
    EXPECT_EQ(errors[1].pointer, "/tags/0");
    EXPECT_EQ(errors[2].pointer, "/scenes/1");
    EXPECT_EQ(errors[3].pointer, "/scenes/2");
    EXPECT_FALSE(project.IsLoaded());
    EXPECT_TRUE(project.IsKnownTag("Anything"));
}

TEST(ProjectSettingsTest, MissingFileIsReported) {
    MemorySource source;
    ContentErrors errors;
    EXPECT_FALSE(ProjectSettings::Load(source, errors).IsLoaded());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "content/project.json");
}
