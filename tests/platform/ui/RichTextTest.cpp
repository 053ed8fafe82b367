/*
 * Checks how marked-up text is split into runs of one colour each. Colour tags nest, so a closing
 * tag returns to the colour outside it; style tags vanish without splitting a run, and markup the
 * parser does not know stays as text. A second overload parses into an existing list and must give
 * the same result as a fresh parse.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const Color kWhite{1, 1, 1, 1};

TEST(RichTextTest, PlainTextIsOneRunInTheBaseColour) {
    EXPECT_EQ(ParseRichText("Level 3", kWhite), (std::vector<TextRun>{{"Level 3", kWhite}}));
    EXPECT_TRUE(ParseRichText("", kWhite).empty());
}

TEST(RichTextTest, ColourTagsNestAndReturnToTheOuterColour) {
    auto runs = ParseRichText("a<color=#FF0000>b<color=blue>c</color>d</color>e", kWhite);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], (TextRun{"a", kWhite}));
    EXPECT_EQ(runs[1], (TextRun{"b", {1, 0, 0, 1}}));
    EXPECT_EQ(runs[2], (TextRun{"c", {0, 0, 1, 1}}));
    EXPECT_EQ(runs[3], (TextRun{"d", {1, 0, 0, 1}}));
    EXPECT_EQ(runs[4], (TextRun{"e", kWhite}));
}

TEST(RichTextTest, EightDigitColoursCarryAlphaAndTheBaseAlphaFadesEverything) {
    auto runs = ParseRichText("<color=#00FF0080>x", {1, 1, 1, 0.5f});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].color.g, 1, 1e-6);
    // The alpha byte 80 is 128 in decimal; it is multiplied by the base alpha, giving about 0.251.
    EXPECT_NEAR(runs[0].color.a, 128.0f / 255.0f * 0.5f, 1e-6);
}

TEST(RichTextTest, StyleTagsAreDroppedAndUnknownMarkupStaysAsText) {
    EXPECT_EQ(ParseRichText("<b>+5</b> <size=40>coins</size>", kWhite), (std::vector<TextRun>{{"+5 coins", kWhite}}));
    EXPECT_EQ(ParseRichText("1 < 2 <wave>ok</wave>", kWhite),
              (std::vector<TextRun>{{"1 < 2 <wave>ok</wave>", kWhite}}));
    // Two hex digits do not make a colour, so the whole tag stays in the text.
    EXPECT_EQ(ParseRichText("<color=#12>x", kWhite), (std::vector<TextRun>{{"<color=#12>x", kWhite}}));
    // A closing tag with nothing open is dropped, which leaves the spaces on both sides of it; a
    // last "<" that opens no tag is kept.
    EXPECT_EQ(ParseRichText("stray </color> end <", kWhite), (std::vector<TextRun>{{"stray  end <", kWhite}}));
}

// Parsing into runs kept from an earlier label gives what a fresh parse gives, whatever those runs held.
TEST(RichTextTest, ParsingOverOldRunsMatchesAFreshParse) {
    const char* texts[] = {"a<color=#FF0000>b<color=blue>c</color>d</color>e",
                           "",
                           "plain",
                           "<color=red></color>x",
                           "<b>1</b><color=green>2</color><color=green>3</color>",
                           "unclosed <color=red"};
    // Pairs each text with each, itself included, so the reused list has to grow, shrink and
    // become empty.
    for (const char* before : texts)
        for (const char* after : texts) {
            std::vector<TextRun> runs = ParseRichText(before, kWhite);
            // The base colour differs from the first parse, so a colour left over from the old
            // runs would show up.
            ParseRichText(after, {0.5f, 0.5f, 0.5f, 0.8f}, runs);
            EXPECT_EQ(runs, ParseRichText(after, {0.5f, 0.5f, 0.5f, 0.8f})) << before << " then " << after;
        }
}

}  // namespace
