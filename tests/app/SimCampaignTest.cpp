/*
 * Runs `racer sim --campaign` inside the test process and checks how progress moves through the
 * levels and is kept in a settings store. The store file is what links one run to the next: a test
 * writes it directly or through an earlier run, then reads the command's text or the store itself.
 */
#include "app/SimCampaign.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "app/SimCommand.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace {

// Deletes a leftover file of that name, so a test begins without saved progress.
std::string StorePath(const std::string& tag) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("racer-campaign-test-" + std::to_string(::getpid()) + "-" + tag + ".db");
    std::filesystem::remove(path);
    return path.string();
}

// Returns both streams joined, so a failed expectation can print all that the command said.
std::string Campaign(const std::string& store, int races, int& exitCode) {
    std::ostringstream out, err;
    exitCode = app::RunSimCommand({"--campaign", std::to_string(races), "--store", store}, RACER_CONTENT_DIR, out, err);
    return out.str() + err.str();
}

TEST(SimCampaignTest, PlaysOnThroughTheProgressionAndASecondRunResumes) {
    const std::string store = StorePath("resume");
    int code = -1;
    const std::string first = Campaign(store, 2, code);
    ASSERT_EQ(code, 0) << first;
    EXPECT_NE(first.find("chapter=0 levelInChapter=0 virtual=0 scene=Level1"), std::string::npos) << first;
    EXPECT_NE(first.find("chapter=0 levelInChapter=1 virtual=1 scene=Level2"), std::string::npos) << first;
    EXPECT_NE(first.find("saved: chapter=0 levelInChapter=2 virtual=2 scene=Level3"), std::string::npos) << first;
    // Same store, new run: the third race has to start from the position that the first run saved.
    const std::string second = Campaign(store, 1, code);
    ASSERT_EQ(code, 0) << second;
    EXPECT_NE(second.find("level=3 result=won"), std::string::npos) << second;
    EXPECT_NE(second.find("chapter=0 levelInChapter=2 virtual=2 scene=Level3"), std::string::npos) << second;
    auto opened = platform::SqliteSettingsStore::Open(store);
    // Three races won in two runs, counted from 0, leave both counters at 3.
    EXPECT_EQ(opened.store->GetInt("level", -1), 3);
    EXPECT_EQ(opened.store->GetInt("virtualLevel", -1), 3);
}

TEST(SimCampaignTest, AStoredPositionAfterTheLastLevelWrapsToTheRestartPoint) {
    const std::string store = StorePath("wrap");
    {
        // The inner scope closes the store before the command opens the same file.
        auto opened = platform::SqliteSettingsStore::Open(store);
        opened.store->SetInt("chapter", 2);
        opened.store->SetInt("level", 5);  // the last level of the last chapter
        opened.store->SetInt("virtualLevel", 23);
    }
    int code = -1;
    const std::string out = Campaign(store, 2, code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("chapter=2 levelInChapter=5 virtual=23 scene=Level24"), std::string::npos) << out;
    // After the last level the scene goes back to Level12 in chapter 1, while the virtual counter
    // carries on from 23 to 24.
    EXPECT_NE(out.find("chapter=1 levelInChapter=3 virtual=24 scene=Level12"), std::string::npos) << out;
}

TEST(SimCampaignTest, CampaignRefusesAFixedLevel) {
    std::ostringstream out, err;
    // A campaign picks its levels from saved progress, so a fixed level contradicts it and the
    // command line is refused with code 2.
    EXPECT_EQ(app::RunSimCommand({"--campaign", "2", "--level", "3"}, RACER_CONTENT_DIR, out, err), 2);
    EXPECT_NE(err.str().find("--campaign"), std::string::npos);
}

}  // namespace
