/*
 * Checks where the game looks for its content folder. FindContentDir is given the executable's
 * folder and a fallback path; it prefers a content folder beside the executable, then the
 * installed share folder, then the fallback. The fixture builds a small install tree in the
 * temporary folder, and a last test checks ExecutableDir against the running test program.
 */
#include "app/ContentLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// A scratch prefix with a bin/ folder and the content folders a case asks for.
class ContentLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        root =
            fs::temp_directory_path() /
            ("racer-content-location-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(ContentLocationTest, PrefersTheFolderBesideTheExecutableThenTheInstalledShareFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> folders;  // relative to the prefix
        std::string expected;              // relative to the prefix, or "source"
        bool contentBesideIsAFile = false;
    };
    const std::vector<Case> cases = {
        {"beside and installed", {"bin/content", "share/racer/content"}, "bin/content"},
        {"installed only", {"share/racer/content"}, "share/racer/content"},
        {"neither", {}, "source"},
        {"a file named content is not a folder", {"share/racer/content"}, "share/racer/content", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one prefix, so it is rebuilt each time; a bin/content left by the first
        // case would win in the second.
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        for (const std::string& f : c.folders) fs::create_directories(root / f);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the search runs.
        if (c.contentBesideIsAFile) std::ofstream(root / "bin" / "content") << "not a folder";
        const std::string found = app::FindContentDir(root / "bin", "/the/source/content");
        // The fallback is expected back exactly as it was passed in.
        EXPECT_EQ(found, c.expected == "source" ? "/the/source/content" : (root / c.expected).string());
    }
}

TEST_F(ContentLocationTest, WithoutAnExecutableFolderUsesTheSourceFolder) {
    EXPECT_EQ(app::FindContentDir({}, "/the/source/content"), "/the/source/content");
}

TEST(ExecutableDirTest, IsTheFolderOfTheRunningTest) {
    const fs::path dir = app::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    // This relies on the test program being named racer_tests, so renaming it breaks the check.
    EXPECT_TRUE(fs::exists(dir / "racer_tests"));
}

}  // namespace
