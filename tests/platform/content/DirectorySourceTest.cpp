/*
 * Tests how DirectorySource reads and lists a real folder, above all where symbolic links are
 * involved. The fixture builds a content folder and a sibling outside it, and each test adds its
 * own links before it creates the source. Read has to give a precise reason for each file it
 * refuses, and List has to report names as they appear in the content folder.
 */
#include "platform/content/DirectorySource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/log/Logger.h"

namespace platform::content {
namespace {

namespace fs = std::filesystem;

// A content folder with a sibling outside it, both removed afterwards.
class LinkedFolders : public ::testing::Test {
protected:
    LinkedFolders() {
        // The process id and a random number together give each fixture a folder of its own, even
        // when tests run in parallel.
        base_ = fs::temp_directory_path() /
                ("directory-source-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(content() / "scenes");
        fs::create_directories(outside() / "more");
        Write(content() / "scenes" / "Level1.scene.json", "{\"inside\": true}");
        Write(outside() / "secret.scene.json", "{\"outside\": true}");
        Write(outside() / "more" / "deep.scene.json", "{\"outside\": true}");
    }
    ~LinkedFolders() override {
        // The overload with an error code does not throw, which matters because an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step uses the file.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    [[nodiscard]] fs::path content() const { return base_ / "content"; }
    [[nodiscard]] fs::path outside() const { return base_ / "outside"; }

    fs::path base_;
};

TEST_F(LinkedFolders, EachRefusalSaysWhatItIs) {
    // One byte over the limit, 16777217 against 16777216, is enough for a refusal.
    fs::resize_file(content() / "scenes" / "Level1.scene.json", DirectorySource::kMaxFileBytes + 1);
    Write(content() / "scenes" / "Level2.scene.json", "{}");
    fs::create_symlink(outside() / "secret.scene.json", content() / "scenes" / "Out.scene.json");
    fs::create_symlink(outside() / "more", content() / "scenes" / "linked");
    fs::create_symlink(content() / "scenes" / "Level2.scene.json", content() / "scenes" / "Alias.scene.json");
    // Gone.scene.json is never created, so this link lies and points inside the folder but leads
    // nowhere. It counts as NotFound, unlike links that lead outside, which are Unreadable.
    fs::create_symlink(content() / "scenes" / "Gone.scene.json", content() / "scenes" / "Dangling.scene.json");
    fs::create_directories(content() / "scenes" / "Folder.scene.json");
    const DirectorySource source(content());
    // Messages show the resolved target. The temporary folder may itself be reached through a
    // link, so the expected path has to be resolved in the same way.
    const std::string outsideReal = fs::canonical(outside()).generic_string();

    struct Case {
        const char* file;
        ErrorCode code;
        std::string message;
    };
    const Case cases[] = {
        {"scenes/Level1.scene.json", ErrorCode::Unreadable, "is larger than 16777216 bytes (16777217 bytes)"},
        {"scenes/Out.scene.json", ErrorCode::Unreadable,
         "is a symbolic link to '" + outsideReal + "/secret.scene.json', outside the content folder"},
        {"scenes/linked/deep.scene.json", ErrorCode::Unreadable,
         "is a symbolic link to '" + outsideReal + "/more/deep.scene.json', outside the content folder"},
        {"scenes/Dangling.scene.json", ErrorCode::NotFound, "is a symbolic link to a file that does not exist"},
        {"scenes/Folder.scene.json", ErrorCode::Unreadable, "is a directory, not a file"},
        {"scenes/Nothing.scene.json", ErrorCode::NotFound, "missing file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        const Result<std::string> loaded = source.Read(c.file);
        ASSERT_FALSE(loaded.Ok());
        EXPECT_EQ(loaded.Errors().front(), (Diagnostic{c.code, source.DisplayName(c.file), c.message}));
        // The reason travels in the result, for the caller to report where it belongs; nothing is logged aside.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    // A link that stays inside is an ordinary file.
    const Result<std::string> alias = source.Read("scenes/Alias.scene.json");
    ASSERT_TRUE(alias.Ok()) << FormatDiagnostics(alias.Errors());
    EXPECT_EQ(*alias, "{}");
}

TEST_F(LinkedFolders, ListingNamesLinksWhereTheyLieAndNeverEntersLinkedFolders) {
    fs::create_symlink(outside() / "secret.scene.json", content() / "scenes" / "Out.scene.json");
    fs::create_symlink(outside() / "more", content() / "scenes" / "linked");
    // A trailing slash on the root must not change the relative names in the listing.
    for (const std::string& root : {content().string(), content().string() + "/"}) {
        SCOPED_TRACE(root);
        const DirectorySource source(root);
        // Out.scene.json is listed under its own name although Read would refuse it, so the
        // problem can be reported later. The file deep.scene.json is absent because "linked" is
        // not entered.
        EXPECT_EQ(source.List("scenes", ".scene.json"),
                  (std::vector<std::string>{"scenes/Level1.scene.json", "scenes/Out.scene.json"}));
    }
}

}  // namespace
}  // namespace platform::content
