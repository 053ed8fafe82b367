/*
 * Checks that validation accepts good content and reports each problem once, with the file, a JSON
 * pointer to the place and a message. Most tests take the files of BaseFiles, which are valid as
 * they stand, spoil one or two of them and compare the resulting errors, so an error can only come
 * from that change. In-memory sources name their files under "content/", while tests that go
 * through a real directory expect the path of that directory instead. One test also runs the
 * loader on the same source as the validator and expects identical text from both.
 */
#include "platform/content/ContentValidator.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"

#include "tests/platform/content/BrokenContentCases.h"
#include "tests/platform/content/ContentFixture.h"

using namespace platform::content;
using namespace content_test;

TEST(ContentValidatorTest, ShippedContentIsValid) {
    ValidationReport report = ValidateContentDirectory(RACER_CONTENT_DIR);
    EXPECT_TRUE(report.Ok()) << FormatErrors(report.errors);
    // These are lower bounds, so shipped content can grow without a change here.
    EXPECT_GE(report.scenes, 1);
    EXPECT_GE(report.assets, 6);
}

TEST(ContentValidatorTest, BaseFixtureIsValidAndCounted) {
    ValidationReport report = ValidateContent(ToSource(BaseFiles()));
    // The counts are worth comparing only for a valid fixture, so a failure here ends the test and
    // prints the errors.
    ASSERT_TRUE(report.Ok()) << FormatErrors(report.errors);
    EXPECT_EQ(report.assets, 6);
    EXPECT_EQ(report.templates, 0);
    EXPECT_EQ(report.scenes, 3);
    EXPECT_EQ(report.Summary(), "content OK: 6 assets, 0 templates, 3 scenes");
}

class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {};

// Runs once for each entry of BrokenCases. The entry's text replaces the named file or adds it,
// and the rest of the fixture stays valid, so a second error would mean that one mistake is being
// reported in several places.
TEST_P(BrokenContentTest, GivesOneErrorNamingFileAndPlace) {
    const BrokenCase& c = GetParam();
    Files files = BaseFiles();
    files[c.file] = c.text;
    ValidationReport report = ValidateContent(ToSource(files));
    // This has to be an ASSERT, because the lines below read errors[0], which does not exist when
    // the list is empty.
    ASSERT_EQ(report.errors.size(), 1u) << FormatErrors(report.errors);
    const ContentError& error = report.errors[0];
    EXPECT_EQ(error.file, "content/" + c.file);
    EXPECT_EQ(error.pointer, c.pointer);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.ToString();
    EXPECT_EQ(error.ToString().find("content/" + c.file + ": " + (c.pointer.empty() ? "/" : c.pointer) + ": "), 0u);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores, as GoogleTest demands.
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
    // Both cases expect the same pointer, ending in /fields, although the second component has no
    // "fields" member at all. The place where the field belongs is named, whether or not it exists
    // in the text.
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
    // The key is present and only its value is null. The required rule asks whether the author
    // made a choice, not whether the reference points at something.
    files["scenes/Level1.scene.json"] = R"({"format": 1, "name": "Level1", "objects": [{"name": "Gate", "components": [
        {"type": "ContentTest.RequiredProbe", "fields": {"target": null}}]}]})";
    ValidationReport report = ValidateContent(ToSource(files));
    EXPECT_TRUE(report.Ok()) << FormatErrors(report.errors);
}

TEST(ContentValidatorTest, BuildSceneWithoutFileIsReported) {
    Files files = BaseFiles();
    // The scene list in project.json still names Level2, so the error belongs to that list and not
    // to the absent file. Pointer indexes count from zero, so /scenes/2 is the third entry.
    files.erase("scenes/Level2.scene.json");
    ValidationReport report = ValidateContent(ToSource(files));
    ASSERT_EQ(report.errors.size(), 1u) << FormatErrors(report.errors);
    EXPECT_EQ(report.errors[0].file, "content/project.json");
    EXPECT_EQ(report.errors[0].pointer, "/scenes/2");
}

TEST(ContentValidatorTest, ProblemsInSeveralFilesAreAllReported) {
    Files files = BaseFiles();
    // The first file fails as JSON and the second parses but holds a layer that is refused. Two
    // errors show that a parse failure in one file does not end the check of the others.
    files["assets/events/onGameWon.asset.json"] = "{";
    files["scenes/Level1.scene.json"] = R"({"format": 1, "name": "Level1", "objects": [{"layer": 99}]})";
    ValidationReport report = ValidateContent(ToSource(files));
    ASSERT_EQ(report.errors.size(), 2u) << FormatErrors(report.errors);
}

TEST(ContentValidatorTest, StartupCheckPrintsTheSameLinesAndRefuses) {
    std::ostringstream ok;
    EXPECT_TRUE(CheckContentAtStartup(RACER_CONTENT_DIR, ok));
    // Success prints nothing, so a start with valid content leaves the stream untouched.
    EXPECT_EQ(ok.str(), "");

    // The process id keeps test processes that run at the same time out of each other's folders.
    // Removing the folder first clears what an earlier run with the same id may have left.
    const auto dir =
        std::filesystem::temp_directory_path() / ("racer_startup_check_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Files files = BaseFiles();
    // A boolean is given where walkMinSpeed does not accept one, so the error must point at that
    // single field.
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

TEST(ContentValidatorTest, AFileThatCannotBeReadIsReportedAsWhatItIs) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& file, const std::filesystem::path& outside)> spoil;
        std::string message;
    } cases[] = {
        {"oversized", [](const auto& file, const auto&) { std::filesystem::resize_file(file, 17u * 1024u * 1024u); },
         "is larger than 16777216 bytes"},
        {"link out of the folder",
         [](const auto& file, const auto& outside) {
             std::filesystem::remove(file);
             std::filesystem::create_symlink(outside, file);
         },
         "outside the content folder"},
    };
    // Each case gets a fresh folder. One is grown to 17 * 1024 * 1024 = 17825792 bytes, above the
    // limit of 16777216, and the other has its file replaced by a link.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto base =
            std::filesystem::temp_directory_path() / ("racer_unreadable_content_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        const auto dir = base / "content";
        WriteFiles(dir, BaseFiles());
        // This file lies beside the content folder, not in it. Its text has the format and type of
        // an ordinary asset, so the refusal rests on where the link leads.
        std::ofstream(base / "elsewhere.json") << R"({"format": 1, "type": "GameConfigs"})";
        const auto file = dir / "assets/race/GameConfigs.asset.json";
        // The file is spoiled after the fixture is written, since resize_file and remove both work
        // on the existing file.
        c.spoil(file, base / "elsewhere.json");
        ValidationReport report = ValidateContentDirectory(dir);
        ASSERT_EQ(report.errors.size(), 1u) << FormatErrors(report.errors);
        EXPECT_EQ(report.errors[0].file, file.generic_string());
        EXPECT_NE(report.errors[0].message.find(c.message), std::string::npos) << report.errors[0].ToString();
        std::filesystem::remove_all(base);
    }
}

namespace {

// One broken reference inside a template that an untouched scene instantiates twice and wires callbacks into.
Files WithBrokenTemplateInUse() {
    Files files = BaseFiles();
    // The only mistake is the reference to race/Nope, for which there is no file.
    files["templates/Gate.template.json"] = R"({"format": 1, "root": {"id": "gate", "name": "Gate", "components": [
        {"id": "menu", "type": "MainMenuInput", "fields": {"gameManager": {"asset": "race/Nope"}}}]}})";
    // A target inside an instance is written as the instance id, a slash and the id within the
    // template: "g1/menu" is the component "menu" of the object "g1". These ids can be resolved
    // only through the template, which is why a broken one could set off further errors here.
    files["scenes/Level1.scene.json"] = R"({"format": 1, "name": "Level1", "objects": [
        {"id": "g1", "template": "templates/Gate", "overrides": {"gate": {"name": "First"}}},
        {"id": "g2", "template": "templates/Gate"},
        {"name": "L", "components": [{"type": "GameEventListener", "fields": {"_event": {"asset": "events/onGameStarted"},
            "_response": [{"target": {"component": "g1/menu"}, "operation": "SetEnabled", "argument": false},
                          {"target": {"object": "g2/gate"}, "operation": "SetActive", "argument": false},
                          {"target": {"component": "g2/menu"}, "operation": "SetEnabled", "argument": false}]}}]}]})";
    return files;
}

}  // namespace

TEST(ContentValidatorTest, ABrokenTemplateIsReportedOnceAndItsUsersSayOnlyThatTheyDependOnIt) {
    // The scene gets one line, for its first use of the template. Neither the second instance nor
    // the three callback targets may add another.
    const std::string expected =
        "content/templates/Gate.template.json: /root/components/0/fields/gameManager/asset: no asset \"race/Nope\" "
        "(content/assets/race/Nope.asset.json: missing file)\n"
        "content/scenes/Level1.scene.json: /objects/0/template: depends on content/templates/Gate.template.json, "
        "which has errors (reported there)\n";
    const auto source = ToSource(WithBrokenTemplateInUse());
    {
        SCOPED_TRACE("validate");
        EXPECT_EQ(FormatErrors(ValidateContent(source).errors), expected);
    }
    {
        SCOPED_TRACE("loading the scene, as a race does");
        platform::World world;
        ContentLoader loader(world, source);
        ContentErrors errors;
        // PrepareScene returns null on failure and leaves the reasons in errors.
        EXPECT_EQ(loader.PrepareScene("Level1", errors), nullptr);
        EXPECT_EQ(FormatErrors(errors), expected);
    }
}

TEST(ContentValidatorTest, AnIdThatIsNotInAWorkingTemplateIsStillReported) {
    Files files = WithBrokenTemplateInUse();
    // With a null gameManager the template is valid again, so a wrong id in the scene is no longer
    // covered by the template's own error.
    files["templates/Gate.template.json"] = R"({"format": 1, "root": {"id": "gate", "name": "Gate", "components": [
        {"id": "menu", "type": "MainMenuInput", "fields": {"gameManager": null}}]}})";
    // The 7 is the length of "g2/menu", which occurs once in the scene, in the third callback.
    // That callback has index 2, as the pointer below shows.
    files["scenes/Level1.scene.json"].replace(files["scenes/Level1.scene.json"].find("g2/menu"), 7, "g2/menux");
    ValidationReport report = ValidateContent(ToSource(files));
    ASSERT_EQ(report.errors.size(), 1u) << FormatErrors(report.errors);
    EXPECT_EQ(report.errors[0].pointer, "/objects/2/components/0/fields/_response/2/target/component");
    EXPECT_EQ(report.errors[0].message, "no component with id \"g2/menux\" in this file");
}

TEST(ContentValidatorTest, MissingDirectoryIsAnError) {
    ValidationReport report = ValidateContentDirectory("/nonexistent/racer/content");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].message, "not a content directory");
}
