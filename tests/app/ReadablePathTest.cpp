/*
 * Checks the tests for readable files and directories against real paths on disk: success for what
 * exists, and one diagnostic naming the path and the reason otherwise.
 */
#include "app/ReadablePath.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

// The process id keeps parallel test runs apart, and removing leftovers lets the test start from a
// path that does not exist.
std::filesystem::path Scratch(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("racer-readable-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(p);
    return p;
}

}  // namespace

TEST(ReadablePathTest, AcceptsWhatExistsAndNamesThePathOnceWithTheReasonOtherwise) {
    const auto dir = Scratch("dir");
    std::filesystem::create_directories(dir);
    const auto file = dir / "run.input";
    std::ofstream(file) << "0 down 0 1 1\n";
    EXPECT_TRUE(app::CheckReadableFile(file.string()).Ok());
    EXPECT_TRUE(app::CheckReadableDirectory(dir.string()).Ok());

    struct Case {
        platform::Status status;
        platform::ErrorCode code;
        std::string line;
    };
    const std::string missing = (dir / "missing").string();
    // The checks run while this table is built, so the directory and file must already exist here.
    // The last two rows swap them, asking for a file where a directory is and the reverse.
    const Case cases[] = {
        {app::CheckReadableFile(missing), platform::ErrorCode::NotFound,
         missing + ": cannot read: no such file or directory"},
        {app::CheckReadableDirectory(missing), platform::ErrorCode::NotFound,
         missing + ": cannot read: no such file or directory"},
        {app::CheckReadableFile(dir.string()), platform::ErrorCode::Unreadable,
         dir.string() + ": cannot read: is a directory"},
        {app::CheckReadableDirectory(file.string()), platform::ErrorCode::Unreadable,
         file.string() + ": cannot read: not a directory"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.status.Ok()) << c.line;
        ASSERT_EQ(c.status.Errors().size(), 1u);
        EXPECT_EQ(c.status.Code(), c.code) << c.line;
        // Compares the whole line, so a path named twice would fail.
        EXPECT_EQ(c.status.Errors().front().ToString(), c.line);
    }
    std::filesystem::remove_all(dir);
}
