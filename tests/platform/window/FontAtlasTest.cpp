/*
 * Checks how coloured text runs become positioned glyph quads, in builds where RACER_HAS_WINDOW is
 * defined. Each test lays text into a rectangle with the built-in font and reads back the quads.
 * Expected places come from the font's own MeasureWidth and LineHeight, so the checks hold
 * whatever the glyph sizes are.
 */
#ifdef RACER_HAS_WINDOW
#include "platform/window/FontAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The atlas is built before it is handed out, because the tests keep it const and only measure and
// lay out with it.
FontAtlas BuiltInFont() {
    FontAtlas font;
    font.BuildBuiltIn();
    return font;
}

// Lines split across runs are each placed by the alignment, one line height apart, in their runs' colours.
TEST(FontAtlasTest, LinesAcrossRunsAreAlignedAndColouredByRun) {
    const FontAtlas font = BuiltInFont();
    const ScreenRect rect{100, 200, 400, 300};
    const float size = 20;
    // The runs join to "abc" and "def": the line break sits inside the third run, so colour and
    // line change at different characters. The empty run adds no quad.
    const std::vector<TextRun> runs{{"ab", kRed}, {"", kBlue}, {"c\nde", kBlue}, {"f", kRed}};
    struct Case {
        TextAnchor alignment;
        int column;  // 0 left, 1 centre, 2 right
    };
    for (const Case& c :
         {Case{TextAnchor::UpperLeft, 0}, Case{TextAnchor::MiddleCenter, 1}, Case{TextAnchor::LowerRight, 2}}) {
        std::vector<GlyphQuad> quads;
        font.Layout(runs, rect, size, c.alignment, quads);
        ASSERT_EQ(quads.size(), 6u) << "one quad per visible character: a b c, d e f";
        const std::vector<Color> colours{kRed, kRed, kBlue, kBlue, kBlue, kRed};
        for (size_t i = 0; i < quads.size(); ++i) EXPECT_EQ(quads[i].color, colours[i]) << i;
        const float widths[2] = {font.MeasureWidth("abc", size), font.MeasureWidth("def", size)};
        for (int line = 0; line < 2; ++line) {
            const float left = quads[static_cast<size_t>(line) * 3].x0;
            const float start = c.column == 0   ? rect.x
                                : c.column == 1 ? rect.x + (rect.width - widths[line]) * 0.5f
                                                : rect.x + rect.width - widths[line];
            EXPECT_NEAR(left, start, 1e-3f) << "line " << line << ", column " << c.column;
        }
        // Here y grows upward, so the first line has the larger y0.
        EXPECT_NEAR(quads[0].y0 - quads[3].y0, font.LineHeight(size), 1e-3f) << "the second line sits one line lower";
    }
}

TEST(FontAtlasTest, EmptyLinesAndRunsKeepTheirPlaceAndBadSizesDrawNothing) {
    const FontAtlas font = BuiltInFont();
    const ScreenRect rect{0, 0, 300, 300};
    std::vector<GlyphQuad> quads;
    font.Layout({{"\n\nx", kRed}}, rect, 10, TextAnchor::UpperLeft, quads);
    ASSERT_EQ(quads.size(), 1u);
    std::vector<GlyphQuad> single;
    font.Layout({{"x", kRed}}, rect, 10, TextAnchor::UpperLeft, single);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_NEAR(single[0].y0 - quads[0].y0, 2 * font.LineHeight(10), 1e-3f) << "two empty lines above the x";

    quads.clear();
    font.Layout({}, rect, 10, TextAnchor::MiddleCenter, quads);
    font.Layout({{"", kRed}, {"", kBlue}}, rect, 10, TextAnchor::MiddleCenter, quads);
    EXPECT_TRUE(quads.empty());
    for (float bad : {0.0f, -5.0f, NAN, INFINITY}) font.Layout({{"x", kRed}}, rect, bad, TextAnchor::UpperLeft, quads);
    EXPECT_TRUE(quads.empty());
}

}  // namespace
#endif
