// 64-bit payloads travel whole from typed listeners to wired operations, and a wiring whose operation cannot hold the
// payload is refused when the scene loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "framework/events/TypedGameEventListeners.h"
#include "framework/events/Variables.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"
#include "tests/platform/content/ContentFixture.h"

using namespace ZentroFramework::Events;
using platform::content::ContentErrors;
using platform::content::ContentLoader;

namespace {

// Gives one line for each error, to be printed when an expectation fails.
std::string Errors(const ContentErrors& errors) {
    std::string out;
    for (const auto& e : errors) out += e.ToString() + "\n";
    return out;
}

// Supplies a signed and an unsigned 64-bit event, a variable for each, and a 32-bit variable
// called `narrow`. The caller gives the scene's objects as the body of a JSON array. The loader
// comes after the world in the members, so it is destroyed first.
struct WideScene {
    explicit WideScene(const std::string& objects) : files(content_test::BaseFiles()) {
        files["assets/events/wideSigned.asset.json"] = R"({"format": 1, "type": "LongGameEvent"})";
        files["assets/events/wideUnsigned.asset.json"] = R"({"format": 1, "type": "ULongGameEvent"})";
        files["assets/vars/signed.asset.json"] = R"({"format": 1, "type": "LongVariable"})";
        files["assets/vars/unsigned.asset.json"] = R"({"format": 1, "type": "ULongVariable"})";
        files["assets/vars/narrow.asset.json"] = R"({"format": 1, "type": "IntVariable"})";
        // This puts the caller's objects in place of any Level2 scene from the base files.
        files["scenes/Level2.scene.json"] = R"({"format": 1, "name": "Level2", "objects": [)" + objects + "]}";
        loader = std::make_unique<ContentLoader>(world, content_test::ToSource(files));
    }
    template <class T>
    T* Asset(const std::string& path) {
        return loader->LoadAsset<T>(path, errors);
    }

    content_test::Files files;
    platform::World world;
    std::unique_ptr<ContentLoader> loader;
    ContentErrors errors;
};

// The two listeners cover different paths. The signed one answers through `_response` with no
// delay set, the unsigned one through `response` after 0.1 s, so the second value must also
// survive being held until it is due.
constexpr const char* kListeners = R"(
    {"name": "Signed", "components": [{"type": "LongGameEventListener", "fields": {
        "_event": {"asset": "events/wideSigned"},
        "_response": [{"target": {"asset": "vars/signed"}, "operation": "SetValue"}]}}]},
    {"name": "Unsigned", "components": [{"type": "ULongGameEventListener", "fields": {
        "_event": {"asset": "events/wideUnsigned"}, "startDuration": 0.1,
        "response": [{"target": {"asset": "vars/unsigned"}, "operation": "SetValue"}]}}]})";

struct WideCase {
    int64_t signedValue;
    uint64_t unsignedValue;
};

class WidePayloadWiringTest : public ::testing::TestWithParam<WideCase> {};

}  // namespace

TEST_P(WidePayloadWiringTest, ListenerPayloadsArriveWholeAtWiredOperations) {
    WideScene scene(kListeners);
    // The scene is loaded before the raises, so that its listeners are registered when the events
    // fire.
    ASSERT_NE(scene.loader->LoadScene("Level2", 2, scene.errors), nullptr) << Errors(scene.errors);
    auto* signedEvent = scene.Asset<LongGameEvent>("events/wideSigned");
    auto* unsignedEvent = scene.Asset<ULongGameEvent>("events/wideUnsigned");
    auto* signedVar = scene.Asset<LongVariable>("vars/signed");
    auto* unsignedVar = scene.Asset<ULongVariable>("vars/unsigned");
    ASSERT_TRUE(signedEvent && unsignedEvent && signedVar && unsignedVar) << Errors(scene.errors);

    signedEvent->Raise(GetParam().signedValue);
    unsignedEvent->Raise(GetParam().unsignedValue);
    // Ten frames of 0.02 s make 0.2 s, enough for the 0.1 s delay of the unsigned listener to run
    // out.
    scene.world.RunFrames(10, 1.0f / 50.0f);

    EXPECT_EQ(signedVar->Value(), GetParam().signedValue);
    EXPECT_EQ(unsignedVar->Value(), GetParam().unsignedValue);
}

// 5000000000 is already above the 32-bit limit of 4294967295. 18000000000000000000 fits an
// unsigned but not a signed 64-bit integer. The largest unsigned value, 18446744073709551615, has
// no exact double, so a detour through floating point would change it.
INSTANTIATE_TEST_SUITE_P(Payloads, WidePayloadWiringTest,
                         ::testing::Values(WideCase{5000000000, 5000000000}, WideCase{-9000000000, 9000000000},
                                           WideCase{9000000000000000000, 9000000000000000000},
                                           WideCase{-9000000000000000000, 18000000000000000000u},
                                           WideCase{std::numeric_limits<int64_t>::min(),
                                                    std::numeric_limits<uint64_t>::max()}));

// Here the number comes from the scene's JSON and not from a raise, so the parser and the stored
// argument must keep all 64 bits as well. The calls run while the scene loads, so no frames are
// needed before reading the variables.
TEST(WidePayloadWiringTest, AFixedWideArgumentArrivesWhole) {
    WideScene scene(R"({"name": "Set", "components": [{"type": "AwakeRaiser", "fields": {"onHappened": [
        {"target": {"asset": "vars/signed"}, "operation": "SetValue", "argument": -9000000000000000000},
        {"target": {"asset": "vars/unsigned"}, "operation": "SetValue", "argument": 18446744073709551615}]}}]})");
    ASSERT_NE(scene.loader->LoadScene("Level2", 2, scene.errors), nullptr) << Errors(scene.errors);
    EXPECT_EQ(scene.Asset<LongVariable>("vars/signed")->Value(), -9000000000000000000);
    EXPECT_EQ(scene.Asset<ULongVariable>("vars/unsigned")->Value(), std::numeric_limits<uint64_t>::max());
}

// Wirings whose operation takes a narrower argument than the list passes: refused, naming the file and the entry.
struct NarrowingCase {
    // `listener` is a full type name, while `event` and `variable` are file names under the events
    // and vars folders that WideScene fills.
    const char* listener;
    const char* event;
    const char* variable;
};

class NarrowingWiringTest : public ::testing::TestWithParam<NarrowingCase> {};

TEST_P(NarrowingWiringTest, IsRefusedWithTheFileAndJsonPointer) {
    const NarrowingCase& c = GetParam();
    WideScene scene(std::string(R"({"name": "Narrow", "components": [{"type": ")") + c.listener + R"(", "fields": {
        "_event": {"asset": "events/)" +
                    c.event + R"("},
        "_response": [{"target": {"asset": "vars/)" +
                    c.variable + R"("}, "operation": "SetValue"}]}}]})");
    // The refusal comes at load time, before any event is raised, so it depends on the types and
    // not on a particular value.
    EXPECT_EQ(scene.loader->LoadScene("Level2", 2, scene.errors), nullptr);
    // A single error shows that the mismatch is reported once and that the rest of the scene's
    // content is accepted.
    ASSERT_EQ(scene.errors.size(), 1u) << Errors(scene.errors);
    EXPECT_NE(scene.errors[0].file.find("Level2"), std::string::npos) << scene.errors[0].file;
    // The pointer goes to the first object, its first component, the first entry of `_response`,
    // and there to the operation, which is the part that cannot take the payload.
    EXPECT_EQ(scene.errors[0].pointer, "/objects/0/components/0/fields/_response/0/operation");
    EXPECT_NE(scene.errors[0].message.find("64-bit"), std::string::npos) << scene.errors[0].message;
}

// The first two cases lose width, going from 64 to 32 bits. The last two keep the width but change
// the sign: -1 has no unsigned form, and 18000000000000000000 has no signed one.
INSTANTIATE_TEST_SUITE_P(Wirings, NarrowingWiringTest,
                         ::testing::Values(NarrowingCase{"LongGameEventListener", "wideSigned", "narrow"},
                                           NarrowingCase{"ULongGameEventListener", "wideUnsigned", "narrow"},
                                           NarrowingCase{"LongGameEventListener", "wideSigned", "unsigned"},
                                           NarrowingCase{"ULongGameEventListener", "wideUnsigned", "signed"}));

// Which integer wirings load: an operation whose argument holds every value of the payload is accepted.
struct WidthCase {
    const char* payload;   // prefix of the listener and its event
    const char* variable;  // prefix of the variable whose SetValue is wired
    bool accepted;
};

class IntegerWidthWiringTest : public ::testing::TestWithParam<WidthCase> {};

// Builds one listener wired to one variable from type prefixes, so "Int" becomes
// IntGameEventListener and IntGameEvent, and "Long" as the variable becomes LongVariable. The load
// succeeding or failing is the whole result; no event is raised.
TEST_P(IntegerWidthWiringTest, LoadsExactlyWhenTheArgumentHoldsThePayload) {
    const WidthCase& c = GetParam();
    WideScene scene(std::string(R"({"name": "Wire", "components": [{"type": ")") + c.payload +
                    R"(GameEventListener", "fields": {
        "_event": {"asset": "events/source"},
        "_response": [{"target": {"asset": "vars/sink"}, "operation": "SetValue"}]}}]})");
    scene.files["assets/events/source.asset.json"] =
        std::string(R"({"format": 1, "type": ")") + c.payload + R"(GameEvent"})";
    scene.files["assets/vars/sink.asset.json"] =
        std::string(R"({"format": 1, "type": ")") + c.variable + R"(Variable"})";
    // The loader made by WideScene's constructor was built before the source and sink assets were
    // added to the map. A new one is made from the completed files, and it must be in place before
    // the scene is loaded.
    scene.loader = std::make_unique<ContentLoader>(scene.world, content_test::ToSource(scene.files));
    const bool loaded = scene.loader->LoadScene("Level2", 2, scene.errors) != nullptr;
    EXPECT_EQ(loaded, c.accepted) << c.payload << " -> " << c.variable << "\n" << Errors(scene.errors);
}

// Byte to Short is accepted because 255 fits, and UInt to Long because 4294967295 does. UInt to
// Int is refused since that same value exceeds 2147483647, and SByte to Byte because a negative
// value has no place in an unsigned type, even at equal width.
INSTANTIATE_TEST_SUITE_P(Widths, IntegerWidthWiringTest,
                         ::testing::Values(WidthCase{"Int", "Long", true}, WidthCase{"UInt", "Long", true},
                                           WidthCase{"UInt", "ULong", true}, WidthCase{"Short", "Int", true},
                                           WidthCase{"Byte", "Short", true}, WidthCase{"Int", "Int", true},
                                           WidthCase{"Int", "Float", true}, WidthCase{"Long", "Float", false},
                                           WidthCase{"Int", "UInt", false}, WidthCase{"UInt", "Int", false},
                                           WidthCase{"Long", "Int", false}, WidthCase{"SByte", "Byte", false}));
