/*
 * Checks that the text component writes numbers and strings into a platform label. The label is
 * wired into the component's `text` field by reflection, then values are sent both by direct C++
 * calls and by named operations. The label's own text is what gets compared.
 */
#include "economy/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/reflect/Value.h"

using GameAssets::Scripts::UI::Text;

TEST(TextTest, NumbersAreWrittenInPlainDecimalAndStringsUnchanged) {
    platform::World world;
    platform::SceneObject& o = world.CreateObject("Label");
    auto& label = o.AddComponent<platform::Text>();
    auto& text = o.AddComponent<Text>();
    ASSERT_TRUE(platform::FieldAccess(text).Set("text", &label).Ok());
    struct Case {
        int32_t number;
        const char* shown;
    };
    // The smallest int32_t has no positive counterpart, so a conversion that negates first would
    // overflow on it.
    for (const Case& c : std::vector<Case>{{-5, "-5"}, {0, "0"}, {1234567, "1234567"}, {INT32_MIN, "-2147483648"}}) {
        text.SetText(c.number);
        EXPECT_EQ(label.GetText(), c.shown);
    }
    // An empty string, a leading plus sign and outer spaces must all survive, so nothing may trim
    // or parse the text.
    for (const char* s : {"", "+50 coins", "  spaced  "}) {
        text.SetText(std::string(s));
        EXPECT_EQ(label.GetText(), s);
    }
}

TEST(TextTest, SceneWiringReachesBothFormsByName) {
    platform::World world;
    platform::SceneObject& o = world.CreateObject("Label");
    auto& label = o.AddComponent<platform::Text>();
    auto& text = o.AddComponent<Text>();
    ASSERT_TRUE(platform::FieldAccess(text).Set("text", &label).Ok());
    // C++ overloads SetText on the argument type, but wiring looks operations up by name, so the
    // integer form has a name of its own.
    const auto* number = text.GetType().FindOperation("SetNumber");
    const auto* string = text.GetType().FindOperation("SetText");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(string, nullptr);
    std::vector<platform::reflect::Value> minusFive{int32_t{-5}};
    number->invoke(text, minusFive);
    EXPECT_EQ(label.GetText(), "-5");
    std::vector<platform::reflect::Value> words{std::string("well done")};
    string->invoke(text, words);
    EXPECT_EQ(label.GetText(), "well done");
}
