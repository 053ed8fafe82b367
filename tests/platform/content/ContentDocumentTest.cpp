/*
 * Checks the first step of reading content, from raw text to a JSON document of the right format
 * version. The table feeds bad texts to ParseContentDocument and expects no document and exactly
 * one error with file, pointer and message. The separate tests cover input close to a fault that
 * must still be accepted, and the check for unknown keys.
 */
#include "platform/content/ContentDocument.h"

#include <gtest/gtest.h>

using namespace platform::content;

namespace {

struct DocumentCase {
    std::string text;
    std::string pointer;
    std::string message;
};

}  // namespace

// Its instantiated suite is called Table/ContentDocumentTest, so the plain TEST cases below can
// use the bare name without a clash.
class ContentDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(ContentDocumentTest, RefusesWithOneReason) {
    ContentErrors errors;
    EXPECT_FALSE(ParseContentDocument(GetParam().text, "f.json", errors).has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "f.json");
    EXPECT_EQ(errors[0].pointer, GetParam().pointer);
    EXPECT_NE(errors[0].message.find(GetParam().message), std::string::npos) << errors[0].message;
}

// The first text is 13 characters long, so the parser notices its end at column 14. The 65
// brackets are one level over the limit of 64, and 1e999 is too big for a double. In a pointer a
// slash inside a key is written ~1, so the key a/b appears as a~1b.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentDocumentTest,
    ::testing::Values(DocumentCase{"{\"format\": 1,", "", "malformed JSON: parse error at line 1, column 14"},
                      DocumentCase{"[1]", "", "expected a JSON object at the top, got an array"},
                      DocumentCase{"{}", "", "missing \"format\""},
                      DocumentCase{"{\"format\": 1.0}", "/format", "\"format\" must be an integer"},
                      DocumentCase{"{\"format\": 2}", "/format", "format version mismatch (file=2, runtime=1)"},
                      DocumentCase{"{\"format\": 0}", "/format", "format version mismatch (file=0, runtime=1)"},
                      DocumentCase{"{\"format\": 1e999}", "", "malformed JSON"},
                      DocumentCase{std::string(65, '[') + std::string(65, ']'), "", "nesting deeper than 64 levels"},
                      DocumentCase{R"({"format": 1, "a": 1, "a": 2})", "/a", "duplicate key"},
                      DocumentCase{R"({"format": 1, "list": [{"x": 1}, {"y": [1, {"k": 1, "k": {"z": 2}}]}]})",
                                   "/list/1/y/1/k", "duplicate key"},
                      DocumentCase{R"({"format": 1, "o": {"a/b": [], "a/b": []}, "p": {"a/b": 1}})", "/o/a~1b",
                                   "duplicate key"}));

TEST(ContentDocumentTest, TheSameKeyInDifferentObjectsIsNoDuplicate) {
    ContentErrors errors;
    auto doc = ParseContentDocument(R"({"format": 1, "a": {"name": 1}, "b": [{"name": 2}, {"name": 3}], "name": 4})",
                                    "f.json", errors);
    ASSERT_TRUE(doc.has_value()) << FormatErrors(errors);
    EXPECT_EQ((*doc)["b"][1]["name"], 3);
}

TEST(ContentDocumentTest, BracketsInsideStringsDoNotCountAsNesting) {
    ContentErrors errors;
    // 100 brackets would be far over the nesting limit if counted. The escaped quote after them
    // must not end the string early; with it the value has 100 + 1 = 101 characters.
    const std::string text = "{\"format\": 1, \"s\": \"" + std::string(100, '[') + "\\\"\"}";
    auto doc = ParseContentDocument(text, "f.json", errors);
    ASSERT_TRUE(doc.has_value()) << FormatErrors(errors);
    EXPECT_EQ((*doc)["s"].get<std::string>().size(), 101u);
}

TEST(ContentDocumentTest, UnknownKeysAreListedWithWhatIsAllowed) {
    ContentErrors errors;
    nlohmann::json object = nlohmann::json::parse(R"({"name": 1, "nmae": 2, "comment": "ok"})");
    // The key "comment" passes although it is not in the allowed list, so only "nmae" is reported.
    EXPECT_FALSE(CheckKeys(object, {"name", "tag"}, "f.json", "/objects/0", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "f.json: /objects/0/nmae: unknown key \"nmae\" (allowed: name, tag)");
}
