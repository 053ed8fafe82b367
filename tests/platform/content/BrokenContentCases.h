/*
 * Supplies a table of content files that are each wrong in one way, together with the place and
 * wording of the error expected for it. A test takes a row, puts its text in place of the named
 * file in an otherwise good set, loads the content and compares the single error with the row.
 * Long or repeated JSON is put together by small local helpers, while the other rows carry their
 * text whole. The table only holds data and does no loading or checking itself.
 */
#pragma once
#include <string>
#include <vector>

// Broken content files, each replacing one file of BaseFiles(); each must give exactly one error line.
namespace content_test {

// One row of the table. The fault has to be the only one in the text, because a second mistake
// would add a second error line and break the one-error rule. That is why WrongReferenceType sets
// the other three events to null instead of leaving them out: MissingRequiredAssetField shows that
// an absent required field is an error of its own.
struct BrokenCase {
    std::string name;
    // The path keeps its full ending, such as .scene.json or .asset.json, since it has to name the
    // same file the loader looks up.
    std::string file;     ///< relative to the content root
    std::string text;     ///< its new text
    // A JSON Pointer into the text, with array positions counted from 0. It is empty when the
    // error concerns the document as a whole, as for MalformedJson. When a key is absent there is
    // nothing to point at, so the pointer names something present: the enclosing object in
    // MissingRequiredAssetField, the operation in MissingArgument.
    std::string pointer;  ///< where the one error points
    // Being only a part, it can stop before text that varies: the one for AudioClipWithMissingFile
    // ends at an opening parenthesis.
    std::string message;  ///< a part of the one error's message
};

// Builds the whole table anew on each call and returns it by value, so a caller may change its
// copy freely. Being inline, the function can be included from several test sources without a
// duplicate definition at link time.
inline std::vector<BrokenCase> BrokenCases() {
    // The listener is the second object, so errors in its callback list start with
    // /objects/1/components/0/fields/_response/0. The startScreen object comes first to give the
    // callbacks a valid target, which leaves the operation or the argument as the only thing
    // wrong.
    const std::string listener = R"({"format": 1, "name": "Game", "objects": [
        {"id": "startScreen", "name": "StartScreen"},
        {"name": "L", "components": [{"type": "GameEventListener", "fields": {
            "_event": {"asset": "events/onGameStarted"}, "_response": [RESPONSE]}}]}]})";
    // Takes one callback entry as JSON text, without the surrounding list brackets, since those
    // are already in the listener text.
    auto withResponse = [&](const std::string& response) {
        std::string text = listener;
        // The search is case-sensitive, so it passes over the field name _response and lands on
        // the placeholder. The 8 is the length of RESPONSE and must change along with it.
        text.replace(text.find("RESPONSE"), 8, response);
        return text;
    };
    // The amount is pasted in without quotes, so it reaches the loader as a JSON number: -5 gives
    // {"prefab": null, "amount": -5}. Passing a word here would make the JSON malformed and test
    // something else.
    const auto pooling = [](const std::string& amount) {
        return R"({"format": 1, "name": "Level1", "objects": [{"components": [{"type": "PoolingSystem", "fields": {
            "poolingItems": [{"prefab": null, "amount": )" +
               amount + "}]}}]}]}";
    };
    // The first entry is written here without a comma, so the loop can put a comma before each of
    // the others.
    std::string manyPoints = "[{}";
    // The loop adds 4096 entries to the first one, which makes 4097, one more than the limit of
    // 4096 named in the expected message. If that limit changes, this bound and the message have
    // to change with it.
    for (int i = 1; i < 4097; ++i) manyPoints += ", {}";
    manyPoints += "]";
    // Where a fault involves two places, the pointer names one and the message the other.
    // DuplicateId points at the second use, /objects/1/children/0/id, and its message gives the
    // first, /objects/0/id. The pooling rows lie on both sides of the range 0 to 1000.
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
        {"PoolAmountTooLarge", "scenes/Level1.scene.json", pooling("2000000000"),
         "/objects/0/components/0/fields/poolingItems/0/amount",
         "2000000000 is out of bounds for \"amount\" (from 0 to 1000)"},
        {"PoolAmountNegative", "scenes/Level1.scene.json", pooling("-5"),
         "/objects/0/components/0/fields/poolingItems/0/amount", "-5 is out of bounds for \"amount\" (from 0 to 1000)"},
        {"SplineWithTooManyPoints", "scenes/Level1.scene.json",
         R"({"format": 1, "name": "Level1", "objects": [{"components": [{"type": "SplinePath", "fields": {"points": )" +
             manyPoints + "}}]}]}",
         "/objects/0/components/0/fields/points", "\"points\" has 4097 entries; it takes from 0 to 4096"},
        {"TrackSampleSpacingTooSmall", "scenes/Level1.scene.json",
         R"({"format": 1, "name": "Level1", "objects": [{"components": [{"type": "TrackRenderer", "fields": {"sampleSpacing": 0.01}}]}]})",
         "/objects/0/components/0/fields/sampleSpacing",
         "0.01 is out of bounds for \"sampleSpacing\" (from 0.05 to 1000)"},
        {"DuplicateKey", "assets/race/GameConfigs.asset.json",
         R"({"format": 1, "type": "GameConfigs", "fields": {"walkMinSpeed": 6, "walkMinSpeed": 7}})",
         "/fields/walkMinSpeed", "duplicate key"},
        {"EmptySceneList", "project.json", R"({"format": 1, "layers": {"Default": 0, "UI": 5, "Interactable": 8},
             "tags": ["Player", "Obstacle"], "scenes": []})",
         "/scenes", "the build's scene list is empty"},
        {"AudioClipWithMissingFile", "assets/audio/Crash.asset.json",
         R"({"format": 1, "type": "AudioClip", "fields": {"file": "nope.wav"}})", "/fields/file",
         "no file \"nope.wav\" in content/audio/ ("},
        {"AudioClipOutsideItsFolder", "assets/audio/Crash.asset.json",
         R"({"format": 1, "type": "AudioClip", "fields": {"file": "../project.json"}})", "/fields/file",
         "\"../project.json\" is not a file name inside content/audio/"},
        {"AnimatorDefaultStateUnknown", "assets/anim/Crew.asset.json",
         R"({"format": 1, "type": "AnimatorController", "fields": {"layers": [{"name": "Base", "defaultState": "Idel",
             "states": [{"name": "Idle"}, {"name": "Run"}]}]}})",
         "/fields/layers/0/defaultState", "no state \"Idel\" in this layer (states: Idle, Run)"},
        {"VariableMinAboveMax", "assets/vars/Speed.asset.json",
         R"({"format": 1, "type": "FloatVariable", "fields": {"_isClamped": true, "_minClampedValue": 5, "_maxClampedValue": 1}})",
         "/fields/_minClampedValue", "the minimum 5 is above the maximum 1"},
        {"AbstractBaseComponent", "scenes/Level1.scene.json",
         R"({"format": 1, "name": "Level1", "objects": [{"components": [{"type": "Graphic"}]}]})",
         "/objects/0/components/0/type", "component type \"Graphic\" cannot be created (it is abstract)"},
        {"AbstractEventRaiser", "scenes/Level1.scene.json",
         R"({"format": 1, "name": "Level1", "objects": [{"components": [{"type": "TriggerEventRaiser"}]}]})",
         "/objects/0/components/0/type", "component type \"TriggerEventRaiser\" cannot be created (it is abstract)"},
        {"AbstractBaseAsset", "assets/vars/Any.asset.json", R"({"format": 1, "type": "BaseVariable"})", "/type",
         "asset type \"BaseVariable\" cannot be created (it is abstract)"},
        {"SceneNameMismatch", "scenes/Level2.scene.json", R"({"format": 1, "name": "Level3", "objects": []})", "/name",
         "does not match the file name \"Level2\""},
    };
}

}  // namespace content_test
