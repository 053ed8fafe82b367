/*
 * Checks the payload list against what is registered for reflection. The list macros are expanded
 * into a table of prefixes and names, and each row is looked up in the type registry. Clampable
 * and non-clampable variables are then compared by giving both a value beyond their upper bound.
 */
#include "framework/events/PayloadTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/PayloadName.h"
#include "framework/events/TypedGameEventListeners.h"
#include "framework/events/TypedGameEvents.h"
#include "framework/events/Variables.h"
#include "platform/reflect/TypeInfo.h"

using namespace ZentroFramework::Events;

namespace {

struct Entry {
    std::string prefix;
    std::string payloadName;
    std::string generatedName;
    bool hasEvent;
};

// Expands each payload list with a macro that appends one row. The macro is defined again between
// the lists because the two differ in `hasEvent`: the second list has variables but no events or
// listeners.
std::vector<Entry> Table() {
    std::vector<Entry> out;
#define ZENTRO_TEST_ENTRY(Prefix, Payload, Name, VariableKind) \
    out.push_back({#Prefix, Name, PayloadName<Payload>(), true});
    ZENTRO_EVENT_PAYLOADS(ZENTRO_TEST_ENTRY)
#undef ZENTRO_TEST_ENTRY
#define ZENTRO_TEST_ENTRY(Prefix, Payload, Name, VariableKind) \
    out.push_back({#Prefix, Name, PayloadName<Payload>(), false});
    ZENTRO_VARIABLE_ONLY_PAYLOADS(ZENTRO_TEST_ENTRY)
#undef ZENTRO_TEST_ENTRY
    return out;
}

TEST(PayloadTypesTest, EveryListedPayloadRegistersItsEventListenerAndVariableUnderTheShippedNames) {
    const auto& registry = platform::reflect::TypeRegistry::Instance();
    const std::vector<Entry> table = Table();
    for (const Entry& e : table) {
        SCOPED_TRACE(e.prefix);
        EXPECT_EQ(e.payloadName, e.generatedName);
        EXPECT_NE(registry.Find(e.prefix + "Variable"), nullptr);
        // Comparing with `hasEvent` checks both directions: a variable-only payload must have no
        // event registered.
        EXPECT_EQ(registry.Find(e.prefix + "GameEvent") != nullptr, e.hasEvent);
        EXPECT_EQ(registry.Find(e.prefix + "GameEventListener") != nullptr, e.hasEvent);
    }
    for (const char* transform : {"TransformGameEvent", "TransformGameEventListener", "TransformVariable"})
        EXPECT_NE(registry.Find(transform), nullptr) << transform;
}

TEST(PayloadTypesTest, NumericVariablesAreClampableAndOthersAreNot) {
    EXPECT_TRUE(FloatVariable::StaticType().FindField("_isClamped") != nullptr);
    FloatVariable numeric;
    numeric.Configure(false, false, true, 0.0f, 1.0f);
    // With a range of 0 to 1, writing 5 stores 1. The string below gets the same kind of range,
    // yet "zzz" is stored whole although it sorts after "b".
    numeric.SetValue(5.0f);
    EXPECT_EQ(numeric.Value(), 1.0f);
    StringVariable text;
    text.Configure(false, false, true, "a", "b");
    text.SetValue(std::string("zzz"));
    EXPECT_EQ(text.Value(), "zzz");
}

}  // namespace
