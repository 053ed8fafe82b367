/*
 * Holds a project as a map from relative path to JSON text. Tests change or add entries first,
 * then hand the map to one of two converters. The files depend on one another by path and id, so
 * renaming one means following its references.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/content/MemorySource.h"

// A small valid content set made of the game's own types, and helpers to serve it from memory or disk.
namespace content_test {

using Files = std::map<std::string, std::string>;

// The Game scene's listener switches startScreen off on onGameStarted, and the manager refers to
// the four events made in the loop, so those names must agree. Layer names used in scenes are
// looked up in project.json, which makes UI layer 5.
inline Files BaseFiles() {
    Files files;
    files["project.json"] = R"({"format": 1,
        "layers": {"Default": 0, "UI": 5, "Interactable": 8},
        "tags": ["Untagged", "Player", "Obstacle"],
        "scenes": ["Game", "Level1", "Level2"]})";
    for (const char* e : {"onGameStarted", "onGameWon", "onGameLost", "onGameEnded"})
        files[std::string("assets/events/") + e + ".asset.json"] = R"({"format": 1, "type": "GameEvent"})";
    files["assets/race/GameManager.asset.json"] = R"({"format": 1, "type": "GameManager", "fields": {
        "onGameStarted": {"asset": "events/onGameStarted"}, "onGameWon": {"asset": "events/onGameWon"},
        "onGameLost": {"asset": "events/onGameLost"}, "onGameEnded": {"asset": "events/onGameEnded"}}})";
    files["assets/race/GameConfigs.asset.json"] = R"({"format": 1, "type": "GameConfigs", "fields": {
        "walkMinSpeed": 6, "overlapBoxSize": [3, 2.5, 5]}})";
    files["scenes/Game.scene.json"] = R"({"format": 1, "name": "Game", "objects": [
        {"id": "startScreen", "name": "StartScreen", "layer": "UI", "components": [
            {"type": "MainMenuInput", "fields": {"gameManager": {"asset": "race/GameManager"}}}]},
        {"name": "OnGameStarted", "components": [
            {"type": "GameEventListener", "fields": {
                "_event": {"asset": "events/onGameStarted"},
                "_response": [{"target": {"object": "startScreen"}, "operation": "SetActive", "argument": false}]}}]}
    ]})";
    files["scenes/Level1.scene.json"] = R"({"format": 1, "name": "Level1", "objects": [{"name": "Environment1"}]})";
    files["scenes/Level2.scene.json"] = R"({"format": 1, "name": "Level2", "objects": [{"name": "Environment2"}]})";
    return files;
}

inline std::shared_ptr<platform::content::MemorySource> ToSource(const Files& files) {
    auto source = std::make_shared<platform::content::MemorySource>();
    for (const auto& [path, text] : files) source->Set(path, text);
    return source;
}

inline void WriteFiles(const std::filesystem::path& root, const Files& files) {
    for (const auto& [path, text] : files) {
        // An ofstream does not create missing directories, so the parent has to exist first.
        std::filesystem::create_directories((root / path).parent_path());
        // Binary mode keeps line ends as written. The temporary stream closes at the end of the
        // statement, so each file is complete before the next one starts.
        std::ofstream(root / path, std::ios::binary) << text;
    }
}

}  // namespace content_test
