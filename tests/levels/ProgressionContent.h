/*
 * Writes a small set of JSON asset files to disk and opens game hosts on them, so tests can run
 * the real loader and settings store against a progression of their own shape. The constructor
 * writes the progression up front; each host opened afterwards uses the same folder and the same
 * settings file, so what one host saves the next one finds. Tests can seed that file before the
 * first host opens, or close one host and open another to act out a restart.
 */
#pragma once
// A throw-away content folder holding a level progression of chapters of the given lengths, its four event
// assets and a host on it whose settings live in a SQLite file of that folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/GameHost.h"
#include "levels/LevelSystem.h"
#include "platform/content/ContentLoader.h"
#include "tests/support/TempContent.h"

namespace levels_test {

class ProgressionContent {
public:
    // The restart indices and chapter lengths go into the file unchecked, so tests can author a
    // restart level outside its chapter or, with length 0, a chapter without levels.
    ProgressionContent(const std::string& tag, const std::vector<int>& chapterLengths, int restartChapter,
                       int restartLevel)
        : content_(tag) {
        std::filesystem::create_directories(std::filesystem::path(content_.Path()) / "assets/levels/list");
        std::filesystem::create_directories(std::filesystem::path(content_.Path()) / "assets/events");
        std::string chapters;
        int number = 1;
        for (size_t c = 0; c < chapterLengths.size(); ++c) {
            std::string list;
            // The number runs on across chapters: lengths 2 and 5 give L1 and L2, then L3 to L7.
            for (int l = 0; l < chapterLengths[c]; ++l, ++number) {
                const std::string name = "L" + std::to_string(number);
                content_.Write("assets/levels/list/" + name + ".asset.json",
                               R"({"format": 1, "type": "GameLevel", "name": ")" + name + R"("})");
                // The comma goes before every entry but the first, as JSON allows no trailing one.
                list += std::string(l ? ", " : "") + R"({"asset": "levels/list/)" + name + R"("})";
            }
            chapters += std::string(c ? ", " : "") + R"({"levels": [)" + list + "]}";
        }
        for (const char* e : {"onLevelPassed", "onChapterPassed"})
            content_.Write(std::string("assets/events/") + e + ".asset.json",
                           std::string(R"({"format": 1, "type": "IntGameEvent", "name": ")") + e + R"("})");
        for (const char* e : {"onLevelsReset", "onChapterReset"})
            content_.Write(std::string("assets/events/") + e + ".asset.json",
                           std::string(R"({"format": 1, "type": "GameEvent", "name": ")") + e + R"("})");
        // References leave out the assets folder and the .asset.json ending, unlike the paths of
        // the files written here.
        content_.Write("assets/levels/GameLevelSystem.asset.json",
                       R"({"format": 1, "type": "GameLevelSystem", "name": "Progression", "fields": {"levels": [)" +
                           chapters + R"(], "restartChapterIndex": )" + std::to_string(restartChapter) +
                           R"(, "restartLevelIndex": )" + std::to_string(restartLevel) +
                           R"(, "onLevelPassed": {"asset": "events/onLevelPassed"},
                              "onChapterPassed": {"asset": "events/onChapterPassed"},
                              "onLevelsReset": {"asset": "events/onLevelsReset"},
                              "onChapterReset": {"asset": "events/onChapterReset"}}})");
    }

    [[nodiscard]] std::string Path() const { return content_.Path(); }
    [[nodiscard]] std::string StorePath() const { return content_.Path() + "/settings.db"; }
    void Write(const std::string& relative, const std::string& text) const { content_.Write(relative, text); }

    /// A fresh run: a host with the file store; the progression is enabled (and reads the store) on load.
    [[nodiscard]] std::unique_ptr<GameHost> OpenHost() const {
        GameHost::Options o;
        o.contentDir = content_.Path();
        o.settings = true;
        o.settingsPath = StorePath();
        return std::make_unique<GameHost>(o);
    }

    [[nodiscard]] static ZentroGame::LevelSystem::GameLevelSystem* LoadProgression(GameHost& host) {
        // The errors end here, so a null result is the only sign of failure the caller gets.
        platform::content::ContentErrors errors;
        return host.Loader().LoadAsset<ZentroGame::LevelSystem::GameLevelSystem>("levels/GameLevelSystem", errors);
    }

private:
    sim_test::TempContent content_;
};

}  // namespace levels_test
