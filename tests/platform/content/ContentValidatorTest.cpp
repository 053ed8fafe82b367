#include "platform/content/ContentValidator.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/platform/content/BrokenContentCases.h"
#include "tests/platform/content/ContentFixture.h"

using namespace platform::content;
using namespace content_test;

TEST(ContentValidatorTest, ShippedContentIsValid) {
    ValidationReport report = ValidateContentDirectory(RACER_CONTENT_DIR);
    EXPECT_TRUE(report.Ok()) << FormatErrors(report.errors);
    EXPECT_GE(report.scenes, 1);
    EXPECT_GE(report.assets, 6);
}

TEST(ContentValidatorTest, BaseFixtureIsValidAndCounted) {
    ValidationReport report = ValidateContent(ToSource(BaseFiles()));
    ASSERT_TRUE(report.Ok()) << FormatErrors(report.errors);
    EXPECT_EQ(report.assets, 6);
    EXPECT_EQ(report.templates, 0);
    EXPECT_EQ(report.scenes, 3);
    EXPECT_EQ(report.Summary(), "content OK: 6 assets, 0 templates, 3 scenes");
}

class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContentTest, GivesOneErrorNamingFileAndPlace) {
    const BrokenCase& c = GetParam();
    Files files = BaseFiles();
    files[c.file] = c.text;
    ValidationReport report = ValidateContent(ToSource(files));
    ASSERT_EQ(report.errors.size(), 1u) << FormatErrors(report.errors);
    const ContentError& error = report.errors[0];
    EXPECT_EQ(error.file, "content/" + c.file);
    EXPECT_EQ(error.pointer, c.pointer);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.ToString();
    EXPECT_EQ(error.ToString().find("content/" + c.file + ": " + (c.pointer.empty() ? "/" : c.pointer) + ": "), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenContentTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(ContentValidatorTest, AComponentMissingARequiredFieldIsReportedWithFileAndPointer) {
    const struct {
        const char* name;
        const char* component;
    } cases[] = {
        {"fields without it", R"({"type": "ContentTest.RequiredProbe", "fields": {"note": 1}})"},
        {"no fields at all", R"({"type": "ContentTest.RequiredProbe"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files files = BaseFiles();
        files["scenes/Level1.scene.json"] =
            std::string(R"({"format": 1, "name": "Level1", "objects": [{"name": "Gate", "components": [)") +
            c.component + "]}]}";
        ValidationReport report = ValidateContent(ToSource(files));
        ASSERT_EQ(report.errors.size(), 1u) << FormatErrors(report.errors);
        EXPECT_EQ(report.errors[0].ToString(),
                  "content/scenes/Level1.scene.json: /objects/0/components/0/fields: "
                  "missing required field \"target\" of ContentTest.RequiredProbe");
    }
}

TEST(ContentValidatorTest, ARequiredFieldSetToNullCountsAsSet) {
    Files files = BaseFiles();
    files["scenes/Level1.scene.json"] = R"({"format": 1, "name": "Level1", "objects": [{"name": "Gate", "components": [
        {"type": "ContentTest.RequiredProbe", "fields": {"target": null}}]}]})";
    ValidationReport report = ValidateContent(ToSource(files));
    EXPECT_TRUE(report.Ok()) << FormatErrors(report.errors);
}

TEST(ContentValidatorTest, BuildSceneWithoutFileIsReported) {
    Files files = BaseFiles();
    files.erase("scenes/Level2.scene.json");
    ValidationReport report = ValidateContent(ToSource(files));
    ASSERT_EQ(report.errors.size(), 1u) << FormatErrors(report.errors);
    EXPECT_EQ(report.errors[0].file, "content/project.json");
    EXPECT_EQ(report.errors[0].pointer, "/scenes/2");
}

TEST(ContentValidatorTest, ProblemsInSeveralFilesAreAllReported) {
    Files files = BaseFiles();
    files["assets/events/onGameWon.asset.json"] = "{";
    files["scenes/Level1.scene.json"] = R"({"format": 1, "name": "Level1", "objects": [{"layer": 99}]})";
    ValidationReport report = ValidateContent(ToSource(files));
    ASSERT_EQ(report.errors.size(), 2u) << FormatErrors(report.errors);
}

TEST(ContentValidatorTest, StartupCheckPrintsTheSameLinesAndRefuses) {
    std::ostringstream ok;
    EXPECT_TRUE(CheckContentAtStartup(RACER_CONTENT_DIR, ok));
    EXPECT_EQ(ok.str(), "");

    const auto dir = std::filesystem::temp_directory_path() / "racer_startup_check_test";
    std::filesystem::remove_all(dir);
    Files files = BaseFiles();
    files["assets/race/GameConfigs.asset.json"] =
        R"({"format": 1, "type": "GameConfigs", "fields": {"walkMinSpeed": true}})";
    WriteFiles(dir, files);
    std::ostringstream err;
    EXPECT_FALSE(CheckContentAtStartup(dir, err));
    EXPECT_NE(
        err.str().find((dir / "assets/race/GameConfigs.asset.json").generic_string() + ": /fields/walkMinSpeed: "),
        std::string::npos)
        << err.str();
    std::filesystem::remove_all(dir);
}

TEST(ContentValidatorTest, MissingDirectoryIsAnError) {
    ValidationReport report = ValidateContentDirectory("/nonexistent/racer/content");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].message, "not a content directory");
}
