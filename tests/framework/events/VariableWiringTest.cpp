// Shared variables written from scene wiring, loaded through the content loader as an author writes scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/Variables.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "tests/platform/content/ContentFixture.h"

using namespace ZentroFramework::Events;
using platform::content::ContentErrors;
using platform::content::ContentLoader;

namespace {

// Joins the errors with one per line for failure messages; an empty list gives an empty string.
std::string Errors(const ContentErrors& errors) {
    std::string out;
    for (const auto& e : errors) out += e.ToString() + "\n";
    return out;
}

// A scene whose AwakeRaiser runs `calls` (JSON callback entries) when it loads.
struct WiringScene {
    // The extra files are laid over the base set, and an entry with the same path replaces the
    // base one. `calls` is placed between the brackets of the `onHappened` array, so it may be
    // empty or hold several entries separated by commas. The loader is created last, once the file
    // map is complete.
    explicit WiringScene(content_test::Files extra, const std::string& calls) : files(content_test::BaseFiles()) {
        for (auto& [path, text] : extra) files[path] = text;
        files["scenes/Level2.scene.json"] = R"({"format": 1, "name": "Level2", "objects": [
            {"name": "Wiring", "components": [{"type": "AwakeRaiser", "fields": {"onHappened": [)" +
                                            calls + "]}}]}]}";
        loader = std::make_unique<ContentLoader>(world, content_test::ToSource(files));
    }
    // Loading is what fires the wired calls, so any listener that should see them must be added to
    // its variable before this runs.
    platform::Scene* Load() { return loader->LoadScene("Level2", 2, errors); }
    template <class T>
    T* Asset(const std::string& path) {
        return loader->LoadAsset<T>(path, errors);
    }

    // The capture is the first member, so it exists before the world and loader are made and is
    // destroyed after them. The world likewise precedes the loader that was given it.
    platform::LogCapture capture;
    content_test::Files files;
    platform::World world;
    std::unique_ptr<ContentLoader> loader;
    ContentErrors errors;
};

// Counts the entries whose whole message equals `text`; a message that merely contains it does not
// count.
int Warnings(const platform::LogCapture& capture, const std::string& text) {
    int n = 0;
    for (const auto& e : capture.Entries()) n += e.message == text ? 1 : 0;
    return n;
}

}  // namespace

// Two variables take wired writes in one load. `speed` is limited to 0 to 1, so 1.7 is stored as 1
// and raised once. `locked` is read-only, so 9 and 3 both leave its 0.25 in place, yet each write
// raises the event and logs a warning.
TEST(VariableWiringTest, AWiredSetValueClampsRaisesAndAReadOnlyVariableWarnsOncePerWriteAndStillRaises) {
    WiringScene scene({{"assets/vars/speed.asset.json", R"({"format": 1, "type": "FloatVariable", "fields": {
                           "_isClamped": true, "_minClampedValue": 0, "_maxClampedValue": 1}})"},
                       {"assets/vars/locked.asset.json", R"({"format": 1, "type": "FloatVariable", "fields": {
                           "_value": 0.25, "_readOnly": true}})"}},
                      R"({"target": {"asset": "vars/speed"}, "operation": "SetValue", "argument": 1.7},
                         {"target": {"asset": "vars/locked"}, "operation": "SetValue", "argument": 9},
                         {"target": {"asset": "vars/locked"}, "operation": "SetValue", "argument": 3})");
    // Loading the assets before the scene gives the test the same instances the wiring will write
    // to, so its listeners are in place when the calls fire.
    auto* speed = scene.Asset<FloatVariable>("vars/speed");
    auto* locked = scene.Asset<FloatVariable>("vars/locked");
    ASSERT_TRUE(speed && locked) << Errors(scene.errors);
    int speedRaises = 0, lockedRaises = 0;
    auto a = speed->AddListener(GameEventBase<>::Action([&] { ++speedRaises; }));
    auto b = locked->AddListener(GameEventBase<>::Action([&] { ++lockedRaises; }));

    ASSERT_NE(scene.Load(), nullptr) << Errors(scene.errors);

    EXPECT_FLOAT_EQ(speed->Value(), 1.0f);
    EXPECT_EQ(speedRaises, 1);
    EXPECT_FLOAT_EQ(locked->Value(), 0.25f);
    EXPECT_EQ(lockedRaises, 2);
    // Two refused writes give two warnings, so the message is not limited to once for each
    // variable.
    EXPECT_EQ(Warnings(scene.capture, "Tried to set value on locked, but value is readonly!"), 2);
}

// Every variable type takes a wired write: a fixed value where content can write one, else a copy from another
// variable of the same type through SetValueFrom.
struct VariableCase {
    // Exactly one of `sourceFields` and `argument` is set in each case, and the test picks the
    // operation by whether `sourceFields` is null. Both hold raw JSON that is pasted into the
    // files, so a string argument must bring its own quotes.
    const char* type;
    const char* sourceFields;  // fields of a source variable, or null when the value is a fixed argument
    const char* argument;      // the fixed argument when there is no source
    const char* expectedText;
};

class EveryVariableTypeTest : public ::testing::TestWithParam<VariableCase> {};

TEST_P(EveryVariableTypeTest, IsSetFromAWiredCallback) {
    const VariableCase& c = GetParam();
    // The target has no fields and so starts from its type's defaults, which makes the expected
    // text the result of the wired write. The clip files are present in each case, though just the
    // AudioClipVariable case refers to them.
    content_test::Files extra{
        {"assets/vars/target.asset.json", std::string(R"({"format": 1, "type": ")") + c.type + "\"}"},
        {"assets/audio/Beep.asset.json", R"({"format": 1, "type": "AudioClip", "fields": {"file": "beep.wav"}})"},
        {"audio/beep.wav", "RIFF"}};  // the clip names a file that exists; it is never played here
    std::string call;
    // Copying from a source asset lets a curve or scene value be written as ordinary fields of
    // that asset, with the call passing a reference to it.
    if (c.sourceFields) {
        extra["assets/vars/source.asset.json"] =
            std::string(R"({"format": 1, "type": ")") + c.type + R"(", "fields": )" + c.sourceFields + "}";
        call =
            R"({"target": {"asset": "vars/target"}, "operation": "SetValueFrom", "argument": {"asset": "vars/source"}})";
    } else {
        call = std::string(R"({"target": {"asset": "vars/target"}, "operation": "SetValue", "argument": )") +
               c.argument + "}";
    }
    WiringScene scene(extra, call);
    // The base type without a payload serves each variable type, so one test body can listen and
    // compare through ToString without knowing the value type.
    auto* target = scene.Asset<BaseVariable<>>("vars/target");
    ASSERT_NE(target, nullptr) << Errors(scene.errors);
    int raises = 0;
    auto listening = target->AddListener(GameEventBase<>::Action([&] { ++raises; }));

    ASSERT_NE(scene.Load(), nullptr) << Errors(scene.errors);

    EXPECT_EQ(target->ToString(), c.expectedText);
    // One wired call must give one raise, whether it wrote a fixed value or copied from a source.
    EXPECT_EQ(raises, 1);
}

// The unsigned case, 18000000000000000000, is above the largest signed 64-bit value,
// 9223372036854775807, so it fails if the number is read as signed on the way. The type name
// serves as the test name, so each type can appear just once here.
INSTANTIATE_TEST_SUITE_P(
    Types, EveryVariableTypeTest,
    ::testing::Values(VariableCase{"FloatVariable", nullptr, "0.5", "0.5"},
                      VariableCase{"IntVariable", nullptr, "-7", "-7"},
                      VariableCase{"LongVariable", nullptr, "-9000000000000000000", "-9000000000000000000"},
                      VariableCase{"ULongVariable", nullptr, "18000000000000000000", "18000000000000000000"},
                      VariableCase{"BoolVariable", nullptr, "true", "True"},
                      VariableCase{"StringVariable", nullptr, "\"lap\"", "lap"},
                      VariableCase{"Color32Variable", nullptr, "[10, 20, 30, 40]", "RGBA(10, 20, 30, 40)"},
                      VariableCase{"AudioClipVariable", nullptr, R"({"asset": "audio/Beep"})", "Beep"},
                      VariableCase{"AnimationCurveVariable",
                                   R"({"_value": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}})",
                                   nullptr, "AnimationCurve(2 keys)"},
                      VariableCase{"SceneVariable", R"({"_value": {"name": "Level1"}})", nullptr, "Level1"}),
    [](const ::testing::TestParamInfo<VariableCase>& info) { return std::string(info.param.type); });

// The parameterized test compares a curve's text, which shows how many keys it has; this one
// evaluates the curve to show that their times and values were copied too.
TEST(VariableWiringTest, AnAnimationCurveCopiedFromAnotherVariableEvaluatesItsKeys) {
    WiringScene scene(
        {{"assets/vars/source.asset.json", R"({"format": 1, "type": "AnimationCurveVariable", "fields": {
                           "_value": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}}})"},
         {"assets/vars/target.asset.json", R"({"format": 1, "type": "AnimationCurveVariable"})"}},
        R"({"target": {"asset": "vars/target"}, "operation": "SetValueFrom", "argument": {"asset": "vars/source"}})");
    auto* target = scene.Asset<AnimationCurveVariable>("vars/target");
    ASSERT_NE(target, nullptr) << Errors(scene.errors);
    ASSERT_NE(scene.Load(), nullptr) << Errors(scene.errors);
    // The keys run from 0 at time 0 to 2 at time 1, so halfway gives 1. Past the last key, at time
    // 2, the curve holds that key's value of 2.
    EXPECT_FLOAT_EQ(target->Value().Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(target->Value().Evaluate(2.0f), 2.0f);
}

// The third channel, 300, is above 255. The asset must then fail to load as a whole, with no
// clamping or wrapping of the channel. The wiring is empty and the scene is not loaded, so the
// single error comes from the asset.
TEST(VariableWiringTest, AColour32ChannelOutOfRangeIsRefusedWithFileAndPointer) {
    WiringScene scene({{"assets/vars/tint.asset.json",
                        R"({"format": 1, "type": "Color32Variable", "fields": {"_value": [1, 2, 300]}})"}},
                      "");
    EXPECT_EQ(scene.Asset<Color32Variable>("vars/tint"), nullptr);
    ASSERT_EQ(scene.errors.size(), 1u) << Errors(scene.errors);
    EXPECT_NE(scene.errors[0].file.find("vars/tint"), std::string::npos);
    // The pointer names the whole `_value` array, not the index of the offending channel.
    EXPECT_EQ(scene.errors[0].pointer, "/fields/_value");
    EXPECT_NE(scene.errors[0].message.find("0 to 255"), std::string::npos) << scene.errors[0].message;
}
