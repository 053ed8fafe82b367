#pragma once
#include <string>
#include <vector>

// Broken content files, each replacing one file of BaseFiles(); each must give exactly one error line.
namespace content_test {

struct BrokenCase {
    std::string name;
    std::string file;     ///< relative to the content root
    std::string text;     ///< its new text
    std::string pointer;  ///< where the one error points
    std::string message;  ///< a part of the one error's message
};

inline std::vector<BrokenCase> BrokenCases() {
    const std::string listener = R"({"format": 1, "name": "Game", "objects": [
        {"id": "startScreen", "name": "StartScreen"},
        {"name": "L", "components": [{"type": "GameEventListener", "fields": {
            "_event": {"asset": "events/onGameStarted"}, "_response": [RESPONSE]}}]}]})";
    auto withResponse = [&](const std::string& response) {
        std::string text = listener;
        text.replace(text.find("RESPONSE"), 8, response);
        return text;
    };
    return {
        {"MalformedJson", "scenes/Game.scene.json", R"({"format": 1, "name": "Game", "objects": [)", "",
         "malformed JSON"},
        {"UnknownComponentType", "scenes/Game.scene.json",
         R"({"format": 1, "name": "Game", "objects": [{"components": [{"type": "Hovercraft"}]}]})",
         "/objects/0/components/0/type", "unknown component type \"Hovercraft\""},
        {"UnknownField", "scenes/Game.scene.json",
         R"({"format": 1, "name": "Game", "objects": [{"components": [{"type": "MainMenuInput", "fields": {"gameManagr": null}}]}]})",
         "/objects/0/components/0/fields/gameManagr", "unknown field \"gameManagr\" on MainMenuInput"},
        {"WrongValueType", "assets/race/GameConfigs.asset.json",
         R"({"format": 1, "type": "GameConfigs", "fields": {"walkMinSpeed": "fast"}})", "/fields/walkMinSpeed",
         "expected a number, got a string"},
        {"WrongReferenceType", "assets/race/GameManager.asset.json",
         R"({"format": 1, "type": "GameManager", "fields": {"onGameStarted": {"asset": "race/GameConfigs"},
             "onGameWon": null, "onGameLost": null, "onGameEnded": null}})",
         "/fields/onGameStarted/asset",
         "expected a reference to GameEventBase, but asset \"race/GameConfigs\" is a GameConfigs"},
        {"MissingRequiredAssetField", "assets/race/GameManager.asset.json",
         R"({"format": 1, "type": "GameManager", "fields": {"onGameStarted": {"asset": "events/onGameStarted"},
             "onGameWon": {"asset": "events/onGameWon"}, "onGameLost": {"asset": "events/onGameLost"}}})",
         "/fields", "missing required field \"onGameEnded\" of GameManager"},
        {"MissingObject", "scenes/Game.scene.json",
         withResponse(R"({"target": {"object": "nobody"}, "operation": "SetActive", "argument": false})"),
         "/objects/1/components/0/fields/_response/0/target/object", "no object with id \"nobody\""},
        {"MissingAsset", "scenes/Game.scene.json",
         R"({"format": 1, "name": "Game", "objects": [{"components": [{"type": "MainMenuInput", "fields": {"gameManager": {"asset": "race/Nope"}}}]}]})",
         "/objects/0/components/0/fields/gameManager/asset", "no asset \"race/Nope\""},
        {"UnknownOperation", "scenes/Game.scene.json",
         withResponse(R"({"target": {"asset": "race/GameManager"}, "operation": "FlyAway"})"),
         "/objects/1/components/0/fields/_response/0/operation", "unknown operation \"FlyAway\" on GameManager"},
        {"ArgumentOfWrongType", "scenes/Game.scene.json",
         withResponse(R"({"target": {"object": "startScreen"}, "operation": "SetActive", "argument": "yes"})"),
         "/objects/1/components/0/fields/_response/0/argument", "argument: expected true or false, got a string"},
        {"MissingArgument", "scenes/Game.scene.json",
         withResponse(R"({"target": {"object": "startScreen"}, "operation": "SetActive"})"),
         "/objects/1/components/0/fields/_response/0/operation", "needs (bool) but this list passes no arguments"},
        {"TemplateRecursion", "templates/Loop.template.json",
         R"({"format": 1, "root": {"name": "Loop", "children": [{"template": "templates/Loop"}]}})",
         "/root/children/0/template", "template cycle: templates/Loop -> templates/Loop"},
        {"DuplicateId", "scenes/Game.scene.json",
         R"({"format": 1, "name": "Game", "objects": [{"id": "a"}, {"children": [{"id": "a"}]}]})",
         "/objects/1/children/0/id", "duplicate id \"a\" (first used at /objects/0/id)"},
        {"FormatMismatch", "assets/events/onGameWon.asset.json", R"({"format": 2, "type": "GameEvent"})", "/format",
         "format version mismatch (file=2, runtime=1)"},
        {"UnknownTag", "scenes/Level1.scene.json",
         R"({"format": 1, "name": "Level1", "objects": [{"tag": "Obstacel"}]})", "/objects/0/tag",
         "unknown tag \"Obstacel\""},
        {"SceneNameMismatch", "scenes/Level2.scene.json", R"({"format": 1, "name": "Level3", "objects": []})", "/name",
         "does not match the file name \"Level2\""},
    };
}

}  // namespace content_test
