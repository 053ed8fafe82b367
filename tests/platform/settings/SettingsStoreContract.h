/*
 * Runs a table of scripted writes and deletes, plus two tests of the omitted default and the empty
 * key, against a backend type that the including test names. For each case the backend makes a
 * store, the steps run in order, and the expectations are then read through GetInt and HasKey.
 * Expectations only read, so several of them can probe one store.
 */
#pragma once
// What every SettingsStore backend must do; each backend's test instantiates it with a maker of empty stores.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/SettingsStore.h"

namespace platform::settings_contract {

struct Step {
    bool isDelete;
    std::string key;
    int32_t value;
};
inline Step Set(std::string key, int32_t value) { return {false, std::move(key), value}; }
inline Step Delete(std::string key) { return {true, std::move(key), 0}; }

// The default is passed to GetInt, and value is what must come back. An absent key therefore
// carries the same number twice, as in 7, 7, false, while a stored 12 read with default 0 is
// written 0, 12, true.
struct Expectation {
    std::string key;
    int32_t defaultValue;
    int32_t value;
    bool has;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Expectation> expectations;
};

inline const std::vector<Case>& Cases() {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    static const std::vector<Case> cases = {
        {"an absent key reads the default", {}, {{"level", 7, 7, false}, {"level", -3, -3, false}}},
        {"a written value reads back", {Set("level", 12)}, {{"level", 0, 12, true}}},
        {"zero is a stored value, not an absent one", {Set("sound-enabled", 0)}, {{"sound-enabled", 1, 0, true}}},
        {"the 32-bit extremes survive",
         {Set("low", kMin), Set("high", kMax)},
         {{"low", 0, kMin, true}, {"high", 0, kMax, true}}},
        {"the last write wins", {Set("currency", 5), Set("currency", -40)}, {{"currency", 0, -40, true}}},
        {"a deleted key reads the default",
         {Set("tutorial_jump", 1), Delete("tutorial_jump")},
         {{"tutorial_jump", 9, 9, false}}},
        {"deleting an absent key touches nothing else",
         {Set("chapter", 2), Delete("level")},
         {{"chapter", 0, 2, true}, {"level", 4, 4, false}}},
        {"a deleted key can be written again",
         {Set("level", 1), Delete("level"), Set("level", 3)},
         {{"level", 0, 3, true}}},
        {"keys match exactly",
         {Set("tutorial_", 1), Set("Level", 2)},
         {{"tutorial_", 0, 1, true},
          {"tutorial_a", 0, 0, false},
          {"Level", 0, 2, true},
          {"level", 0, 0, false},
          {"Level ", 0, 0, false}}},
        {"empty and non-ASCII keys are ordinary keys",
         {Set("", 4), Set("gr\u00f6\u00dfe", 6)},
         {{"", 0, 4, true}, {"gr\u00f6\u00dfe", 0, 6, true}}},
    };
    return cases;
}

// Backend must be default-constructible and have a MakeEmpty that gives a unique_ptr to a
// SettingsStore. The table test calls it once per case on the same backend_, so each call has to
// return a store without the keys of earlier cases.
template <typename Backend>
class SettingsStoreContract : public ::testing::Test {
protected:
    Backend backend_;
};

TYPED_TEST_SUITE_P(SettingsStoreContract);

TYPED_TEST_P(SettingsStoreContract, FollowsEveryCaseOfTheTable) {
    for (const Case& testCase : Cases()) {
        SCOPED_TRACE(testCase.name);
        const std::unique_ptr<SettingsStore> store = this->backend_.MakeEmpty();
        ASSERT_NE(store, nullptr);
        for (const Step& step : testCase.steps) {
            if (step.isDelete) store->DeleteKey(step.key);
            else store->SetInt(step.key, step.value);
        }
        for (const Expectation& expected : testCase.expectations) {
            EXPECT_EQ(store->GetInt(expected.key, expected.defaultValue), expected.value)
                << "key '" << expected.key << "'";
            // GetInt cannot tell a stored value from an equal default, so presence is checked on
            // its own.
            EXPECT_EQ(store->HasKey(expected.key), expected.has) << "key '" << expected.key << "'";
        }
    }
}

TYPED_TEST_P(SettingsStoreContract, AnOmittedDefaultIsZero) {
    const std::unique_ptr<SettingsStore> store = this->backend_.MakeEmpty();
    ASSERT_NE(store, nullptr);
    store->SetInt("other", 5);
    EXPECT_EQ(store->GetInt("missing"), 0);
}

TYPED_TEST_P(SettingsStoreContract, AnEmptyViewWithoutDataIsTheEmptyKey) {
    const std::unique_ptr<SettingsStore> store = this->backend_.MakeEmpty();
    ASSERT_NE(store, nullptr);
    // A default-constructed view has a null data pointer and length zero, while the literal below
    // has a real pointer and length zero. Both must reach the same entry.
    store->SetInt(std::string_view(), 8);
    EXPECT_EQ(store->GetInt("", -1), 8);
    store->DeleteKey(std::string_view());
    EXPECT_FALSE(store->HasKey(""));
}

// GoogleTest reports a TYPED_TEST_P that is missing from this list, so a new test must be added
// here too.
REGISTER_TYPED_TEST_SUITE_P(SettingsStoreContract, FollowsEveryCaseOfTheTable, AnOmittedDefaultIsZero,
                            AnEmptyViewWithoutDataIsTheEmptyKey);

}  // namespace platform::settings_contract
