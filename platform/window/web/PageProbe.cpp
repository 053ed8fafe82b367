/*
 * Answers named requests with facts about the running world and with reads and writes of stored
 * settings. The constructor registers one handler per name and the destructor removes them; a
 * handler takes a text and a number and replies with a flat list of numbers. Handlers that look at
 * the world keep a reference to it, so the world must outlive the probe. The setting handlers open
 * the settings store anew for each request they carry out.
 */
#include "platform/window/web/PageProbe.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/screen/Screen.h"
#include "platform/settings/SettingsPath.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/web/PageRequests.h"

namespace platform::web {
namespace {

// Must list each name the constructor registers: one left out would stay registered after the
// probe is gone, and might still refer to the world.
constexpr const char* kRequests[] = {"frames", "find", "setting.set", "setting.get", "safe-area", "rects"};

// Searches depth-first, the object itself before its children; the first match wins, active or
// not.
const SceneObject* FindNamed(const SceneObject& object, std::string_view name) {
    if (object.Name() == name) return &object;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (const SceneObject* found = FindNamed(*object.Child(i), name)) return found;
    return nullptr;
}

const SceneObject* FindInWorld(const World& world, std::string_view name) {
    for (const Scene* scene : world.Scenes())
        for (const auto& root : scene->RootObjects())
            if (const SceneObject* found = FindNamed(*root, name)) return found;
    return nullptr;
}

// An inactive object ends the walk for its whole subtree, while an active one without a rectangle
// is only passed through. Each rectangle adds four numbers, parents before children, so two of
// them give 8.
void AppendActiveRects(const SceneObject& object, const Screen& screen, std::vector<double>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const ScreenRect r = rect->ScreenRectOn(screen);
        out.insert(out.end(), {r.x, r.y, r.width, r.height});
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) AppendActiveRects(*object.Child(i), screen, out);
}

// Settings values are 32-bit; anything else from a script is refused rather than wrapped.
std::optional<int32_t> SettingValue(double number) {
    // The range is tested before the cast, because converting an out-of-range double is undefined.
    // 7.0 passes; 2.5, NaN and 2147483648 give nullopt.
    if (!std::isfinite(number) || number != std::floor(number) || number < INT32_MIN || number > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(number);
}

}  // namespace

PageProbe::PageProbe(const World& world) {
    PageRequests::Add("frames", [&world](std::string_view, double) {
        return std::vector<double>{static_cast<double>(world.Time().frameCount)};
    });
    PageRequests::Add("find", [&world](std::string_view name, double) {
        const SceneObject* found = FindInWorld(world, name);
        // An empty reply means no such object; an inactive one is found and has 0 as its fourth
        // number.
        if (!found) return std::vector<double>{};
        const Vec3 p = found->Position();
        return std::vector<double>{p.x, p.y, p.z, found->ActiveInHierarchy() ? 1.0 : 0.0};
    });
    PageRequests::Add("safe-area", [&world](std::string_view, double) {
        const Screen& screen = Screen::Of(world);
        const ScreenRect r = screen.SafeArea();
        return std::vector<double>{
            r.x, r.y, r.width, r.height, static_cast<double>(screen.Width()), static_cast<double>(screen.Height())};
    });
    PageRequests::Add("rects", [&world](std::string_view name, double) {
        std::vector<double> out;
        if (const SceneObject* found = FindInWorld(world, name)) AppendActiveRects(*found, Screen::Of(world), out);
        return out;
    });
    PageRequests::Add("setting.set", [](std::string_view key, double number) {
        const std::optional<int32_t> value = SettingValue(number);
        // A refused key or value is answered before the store is opened, so nothing is written.
        if (key.empty() || !value) return std::vector<double>{0};
        auto opened = SqliteSettingsStore::Open(ResolveSettingsPath(std::nullopt));
        opened.store->SetInt(key, *value);
        // The reply is also 0 when the value reached only an in-memory store.
        return std::vector<double>{opened.outcome == SqliteSettingsStore::OpenOutcome::InMemory ? 0.0 : 1.0};
    });
    PageRequests::Add("setting.get", [](std::string_view key, double number) {
        // A fallback that is not a whole 32-bit number, such as 0.5, is replaced by 0.
        const int32_t fallback = SettingValue(number).value_or(0);
        auto opened = SqliteSettingsStore::Open(ResolveSettingsPath(std::nullopt));
        return std::vector<double>{static_cast<double>(opened.store->GetInt(key, fallback))};
    });
}

PageProbe::~PageProbe() {
    for (const char* name : kRequests) PageRequests::Remove(name);
}

}  // namespace platform::web
