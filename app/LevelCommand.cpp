/*
 * Copies track points between a level's scene and its asset by loading the level in a game host,
 * letting the level object do the transfer in memory, and then patching one field of one JSON
 * file. The host supplies the live points, while the file is read afresh from disk, so its other
 * fields keep their values. Failures are reported to the error stream and their exit code is
 * returned; a success prints one summary line.
 */
#include "app/LevelCommand.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "host/GameHost.h"
#include "levels/Level.h"
#include "levels/LevelSystem.h"
#include "platform/core/FindComponents.h"
#include "platform/core/SceneObject.h"
#include "platform/spline/SplinePath.h"

namespace app {

namespace {

constexpr const char* kCommand = "racer level";

nlohmann::json Vec(platform::Vec3 v) { return {v.x, v.y, v.z}; }

// Writes the points in the field layout shared by the asset and the scene file. The tangent mode
// is stored by name, using the enum value as an index, so the table must keep the order of the
// enum.
nlohmann::json PointsJson(const std::vector<platform::SplinePoint>& points) {
    static const char* modes[] = {"SmoothMirrored", "Broken", "SmoothFree"};
    nlohmann::json out = nlohmann::json::array();
    for (const auto& p : points)
        out.push_back({{"position", Vec(p.position)},
                       {"color", {p.color.r, p.color.g, p.color.b, p.color.a}},
                       {"normal", Vec(p.normal)},
                       {"size", p.size},
                       {"tangent", Vec(p.tangent)},
                       {"tangent2", Vec(p.tangent2)},
                       {"tangentMode", modes[static_cast<int>(p.tangentMode)]}});
    return out;
}

platform::Result<nlohmann::json> ReadJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return platform::Fail(platform::ErrorCode::IoFailed, path, "cannot read");
    // The last argument turns exceptions off: malformed text yields a discarded value, which the
    // next line turns into an error.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return platform::Fail(platform::ErrorCode::ContentInvalid, path, "not valid JSON");
    return doc;
}

platform::Status WriteJson(const std::string& path, const nlohmann::json& doc) {
    // Written beside the file and renamed over it, so an interrupted write never leaves half a file.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the file is renamed.
        std::ofstream outFile(temp, std::ios::binary | std::ios::trunc);
        outFile << doc.dump(2) << '\n';
        if (!outFile) return platform::Fail(platform::ErrorCode::IoFailed, path, "cannot write");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        return platform::Fail(platform::ErrorCode::IoFailed, path, "cannot replace");
    return {};
}

/// The first scene object (depth first, in file order) carrying a SplinePath: where the track's points are kept.
nlohmann::json* FirstSplineComponent(nlohmann::json& objects) {
    // A missing "objects" or "children" arrives here as a non-array and simply counts as nothing
    // found.
    if (!objects.is_array()) return nullptr;
    for (auto& object : objects) {
        // An object's own components are tried before its children, which gives the depth-first
        // order. The returned pointer leads into the caller's document, so writing through it
        // edits that document, and it must not outlive it.
        if (object.contains("components") && object["components"].is_array())
            for (auto& component : object["components"])
                if (component.value("type", "") == "SplinePath") return &component;
        if (object.contains("children"))
            if (auto* found = FirstSplineComponent(object["children"])) return found;
    }
    return nullptr;
}

}  // namespace

// The order matters: arguments are checked first, then the level is loaded, then both the level
// object and the spline must be found, and only after that is a file touched.
int RunLevelCommand(const std::vector<std::string>& args, const std::string& defaultContentDir, std::ostream& out,
                    std::ostream& err) {
    std::string action;
    int level = 1;
    std::string contentDir = defaultContentDir;
    auto cli = NewCommandLine(kCommand, "Copies a level's track spline between its scene and its level asset.");
    cli->add_option("action", action, "save-points (scene -> asset) or load-points (asset -> scene)")
        ->check(CLI::IsMember({"save-points", "load-points"}));
    cli->add_option("level", level, "the global level number, from 1")->check(CLI::Range(1, 9999));
    AddPathFlag(*cli, "--content", contentDir, "DIR", "content folder (default: the shipped content)");
    auto parsed = ParseCommandLine(*cli, args);
    if (!parsed) return Report(kCommand, parsed.Errors(), err);
    if (*parsed == ParseOutcome::Help) {
        out << HelpText(*cli);
        return kExitOk;
    }
    // The parser accepts a command line without an action, so its absence is turned into a usage
    // error here, before the costly loading.
    if (action.empty())
        return Report(
            kCommand,
            platform::Fail(platform::ErrorCode::Usage, "", "expected save-points or load-points and a level number")
                .diagnostics,
            err);
    GameHost::Options options;
    options.contentDir = contentDir;
    GameHost host(options);
    if (const platform::Status load = host.LoadLevel(level); !load) return Report(kCommand, load.Errors(), err);
    auto* progression = host.Progression();
    // The cast gives null when the current level is of another type, which ends in the same error
    // as a missing progression.
    auto* gameLevel =
        progression ? dynamic_cast<GameAssets::Scripts::Level::GameLevel*>(progression->Current()) : nullptr;
    auto* spline = platform::FindComponent<platform::SplinePath>(host.GetWorld());
    if (!gameLevel || !spline)
        return Report(kCommand,
                      platform::Fail(platform::ErrorCode::ContentInvalid, "Level" + std::to_string(level),
                                     "needs a GameLevel in the progression and a track spline in its scene")
                          .diagnostics,
                      err);
    if (action == "save-points") {
        // Taken before SavePoints, which may replace the points, so that the summary can show the
        // old count beside the new one.
        const size_t before = gameLevel->SplinePoints().size();
        (void)gameLevel->SavePoints();
        const std::string file = contentDir + "/assets/" + gameLevel->Path() + ".asset.json";
        // Only fields.splinePoints is replaced in the parsed file. As nlohmann::json keeps object
        // keys sorted by default, the rewritten file lists them alphabetically, whatever their
        // order was.
        auto doc = ReadJson(file);
        if (!doc) return Report(kCommand, doc.Errors(), err);
        (*doc)["fields"]["splinePoints"] = PointsJson(gameLevel->SplinePoints());
        if (const platform::Status written = WriteJson(file, *doc); !written)
            return Report(kCommand, written.Errors(), err);
        out << "level " << level << ": saved " << gameLevel->SplinePoints().size() << " world-space points (was "
            << before << ") from the track of scene Level" << level << " into " << file << '\n';
        return kExitOk;
    }
    (void)gameLevel->LoadPoints();
    const std::string file = contentDir + "/scenes/Level" + std::to_string(level) + ".scene.json";
    // LoadPoints has changed only the running scene so far; the scene file is now patched to match
    // it.
    auto doc = ReadJson(file);
    if (!doc) return Report(kCommand, doc.Errors(), err);
    // The file's first spline in depth-first order receives the points of the spline found in the
    // running world. They are written in local space, relative to the track's own object, unlike
    // the world-space points of the asset.
    nlohmann::json* component = FirstSplineComponent((*doc)["objects"]);
    if (!component)
        return Report(kCommand, platform::Fail(platform::ErrorCode::ContentInvalid, file, "no SplinePath").diagnostics,
                      err);
    (*component)["fields"]["points"] = PointsJson(spline->GetPoints(platform::SplinePath::Space::Local));
    if (const platform::Status written = WriteJson(file, *doc); !written)
        return Report(kCommand, written.Errors(), err);
    out << "level " << level << ": loaded " << gameLevel->SplinePoints().size() << " points from " << gameLevel->Path()
        << " into the track of " << file << '\n';
    return kExitOk;
}

int RunLevel(const std::vector<std::string>& args) {
    return RunLevelCommand(args, DefaultContentDir(), std::cout, std::cerr);
}

}  // namespace app
