/*
 * Checks that PointerAppend builds standard JSON pointers: in the key a/b~c the slash becomes ~1
 * and the tilde ~0, so nlohmann::json finds the value.
 */
#include "platform/content/JsonPointer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using platform::content::PointerAppend;

TEST(JsonPointerTest, KeysAreEscapedSoThePointerFindsTheValue) {
    const std::string pointer = PointerAppend(PointerAppend(PointerAppend("", "fields"), "a/b~c"), size_t{2});
    EXPECT_EQ(pointer, "/fields/a~1b~0c/2");
    nlohmann::json doc = nlohmann::json::parse(R"({"fields": {"a/b~c": [0, 1, "found"]}})");
    EXPECT_EQ(doc.at(nlohmann::json::json_pointer(pointer)), "found");
}
