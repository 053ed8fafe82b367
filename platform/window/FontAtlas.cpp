/*
 * Rasterises printable ASCII into one single-channel image and turns text runs into quads that
 * sample it. Either LoadTrueType or BuildBuiltIn must fill the atlas first; both record glyph
 * boxes and metrics at one bake size, then append the white patch as their last step. Measuring
 * and layout scale those metrics by the requested size over the bake size, so a single bake serves
 * all sizes. Glyph boxes stay in atlas pixels and become texture coordinates only in Layout.
 */
#include "platform/window/FontAtlas.h"

#include <stb_easy_font.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace platform {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 10;  // the bitmap glyphs' descenders reach two rows below the baseline
constexpr int kCellBaseline = 7;

// Returns an empty vector both for a file that cannot be opened and for an empty one, so the
// caller needs a single check.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Works on local buffers until the last step that can fail, and only then writes the members; this
// order is what keeps the previous atlas usable after a false return.
bool FontAtlas::LoadTrueType(const std::string& ttfPath, float bakePixels) {
    std::vector<unsigned char> ttf = ReadFile(ttfPath);
    if (ttf.empty()) return false;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;

    std::vector<uint8_t> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) return false;
    std::array<stbtt_packedchar, kCount> packed{};
    // Returns 0 when some glyph did not fit in the atlas, which happens if bakePixels is too
    // large. PackEnd still has to run before the result is tested, because it frees the packer's
    // memory.
    int ok = stbtt_PackFontRange(&pack, ttf.data(), 0, bakePixels, kFirst, kCount, packed.data());
    stbtt_PackEnd(&pack);
    if (!ok) return false;

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, bakePixels);
    pixels_ = std::move(pixels);
    width_ = height_ = kAtlasSize;
    bakePixels_ = bakePixels;
    ascent_ = static_cast<float>(ascent) * scale;
    // The font's descent is normally negative, so subtracting it adds the depth below the
    // baseline. The scale maps ascent minus descent to bakePixels, so a font with no gap gets a
    // spacing equal to bakePixels.
    lineGap_ = static_cast<float>(ascent - descent + gap) * scale;
    for (int i = 0; i < kCount; ++i) {
        const stbtt_packedchar& p = packed[static_cast<size_t>(i)];
        glyphs_[static_cast<size_t>(i)] = {static_cast<float>(p.x0),
                                           static_cast<float>(p.y0),
                                           static_cast<float>(p.x1),
                                           static_cast<float>(p.y1),
                                           p.xoff,
                                           p.yoff,
                                           p.xoff2,
                                           p.yoff2,
                                           p.xadvance};
    }
    builtIn_ = false;
    AddWhitePatch(4);
    return true;
}

void FontAtlas::BuildBuiltIn() {
    constexpr int kColumns = 16;
    // Rounds up so that a partial last row gets its cells: (95 + 15) / 16 is 6 rows, which makes
    // the image 128 by 60 before the white patch.
    constexpr int kRows = (kCount + kColumns - 1) / kColumns;
    width_ = kColumns * kCellWidth;
    height_ = kRows * kCellHeight;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    std::vector<char> quads(4096);
    for (int i = 0; i < kCount; ++i) {
        char text[2] = {static_cast<char>(kFirst + i), 0};
        // Cells fill row by row. 'A' is code 65, so i is 33, and its cell starts at pixel (8, 20).
        int cellX = (i % kColumns) * kCellWidth, cellY = (i / kColumns) * kCellHeight;
        int n = stb_easy_font_print(0, 0, text, nullptr, quads.data(), static_cast<int>(quads.size()));
        // Each quad is four vertices of (x, y, z, rgba) covering whole pixels.
        for (int q = 0; q < n; ++q) {
            // A vertex takes 16 bytes, so a quad takes 64, and floats 8 and 9 are the x and y of
            // the third vertex, the corner opposite the first.
            const auto* v = reinterpret_cast<const float*>(quads.data() + static_cast<size_t>(q) * 64);
            int x0 = static_cast<int>(v[0]), y0 = static_cast<int>(v[1]);
            int x1 = static_cast<int>(v[8]), y1 = static_cast<int>(v[9]);
            // Clipping to the cell keeps a glyph from writing into its neighbours or past the end
            // of the image.
            for (int y = std::max(0, y0); y < std::min(kCellHeight, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(kCellWidth, x1); ++x)
                    pixels_[static_cast<size_t>((cellY + y) * width_ + cellX + x)] = 255;
        }
        Glyph& g = glyphs_[static_cast<size_t>(i)];
        g = {static_cast<float>(cellX),
             static_cast<float>(cellY),
             static_cast<float>(cellX + kCellWidth),
             static_cast<float>(cellY + kCellHeight),
             0,
             -static_cast<float>(kCellBaseline),
             kCellWidth,
             static_cast<float>(kCellHeight - kCellBaseline),
             static_cast<float>(stb_easy_font_width(text))};
    }
    bakePixels_ = kCellHeight;
    ascent_ = kCellBaseline;
    lineGap_ = kCellHeight + 2;
    builtIn_ = true;
    AddWhitePatch(2);
}

// Needs the final glyph image in place, since growing a row-major image keeps existing pixels only
// while the width stays the same. Needs at least 2 rows: the coordinate is the centre of the
// second texel in the second added row, for example (1.5 / 128, 61.5 / 62) for the built-in font.
void FontAtlas::AddWhitePatch(int rows) {
    // Appended below the glyphs so that nothing packed can overlap it.
    pixels_.resize(static_cast<size_t>(width_) * (height_ + rows), 255);
    whiteUv_ = {1.5f / static_cast<float>(width_),
                (static_cast<float>(height_) + 1.5f) / static_cast<float>(height_ + rows)};
    height_ += rows;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char c) const {
    // The cast keeps bytes above 127 from turning negative where char is signed. A UTF-8 character
    // of several bytes therefore yields one '?' for each byte.
    int i = static_cast<unsigned char>(c) - kFirst;
    if (i < 0 || i >= kCount) i = '?' - kFirst;
    return glyphs_[static_cast<size_t>(i)];
}

// The built-in font at size 20 gives 12 * 20 / 10 = 24 pixels. The default bake size of 1 avoids a
// division by zero before an atlas exists.
float FontAtlas::LineHeight(float sizePixels) const { return lineGap_ * sizePixels / bakePixels_; }

float FontAtlas::MeasureWidth(std::string_view text, float sizePixels) const {
    float k = sizePixels / bakePixels_, widest = 0, line = 0;
    for (char c : text) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += GlyphFor(c).advance * k;
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, line);
}

void FontAtlas::Layout(const std::vector<TextRun>& runs, const ScreenRect& rect, float sizePixels, TextAnchor alignment,
                       std::vector<GlyphQuad>& out) const {
    // The negated comparison also rejects NaN, and isfinite rejects infinity.
    if (width_ == 0 || !(sizePixels > 0) || !std::isfinite(sizePixels)) return;
    const float k = sizePixels / bakePixels_;
    // Walks the runs' characters in place, line by line: laying out a label allocates nothing.
    struct Cursor {
        size_t run = 0, at = 0;
    };
    auto atEnd = [&runs](const Cursor& c) { return c.run >= runs.size(); };
    // Must not be called at the end. Callers follow it with skipEmptyRuns, so that a cursor is
    // either at the end or on a real character; without that, an empty run would be indexed.
    auto step = [&runs](Cursor& c) {
        if (++c.at >= runs[c.run].text.size()) {
            c.at = 0;
            ++c.run;
        }
    };
    auto skipEmptyRuns = [&runs](Cursor& c) {
        while (c.run < runs.size() && c.at >= runs[c.run].text.size()) {
            c.at = 0;
            ++c.run;
        }
    };
    size_t lineCount = 1;
    for (const TextRun& run : runs)
        lineCount += static_cast<size_t>(std::count(run.text.begin(), run.text.end(), '\n'));
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float lineHeight = LineHeight(sizePixels);
    // The first line's cap height sits on the block's top; the block is as tall as its lines.
    const float blockHeight = lineHeight * static_cast<float>(lineCount - 1) + ascent_ * k;
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + rect.height * 0.5f + blockHeight * 0.5f
                                 : rect.y + blockHeight;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    Cursor cursor;
    skipEmptyRuns(cursor);
    for (size_t li = 0; li < lineCount; ++li) {
        // The line's width first, for its alignment, then its glyphs.
        float lineWidth = 0;
        // Measures with a copy, so the main cursor is still at the line's start when the glyphs
        // are placed.
        for (Cursor c = cursor; !atEnd(c); step(c), skipEmptyRuns(c)) {
            const char ch = runs[c.run].text[c.at];
            if (ch == '\n') break;
            lineWidth += GlyphFor(ch).advance * k;
        }
        float pen = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - lineWidth) * 0.5f
                                  : rect.x + rect.width - lineWidth;
        float baseline = top - ascent_ * k - lineHeight * static_cast<float>(li);
        for (; !atEnd(cursor); step(cursor), skipEmptyRuns(cursor)) {
            const TextRun& run = runs[cursor.run];
            const char ch = run.text[cursor.at];
            if (ch == '\n') {
                // Consumes the newline, otherwise the next line would stop on it at once. A
                // trailing newline leaves an empty last line that still counts towards the block
                // height.
                step(cursor);
                skipEmptyRuns(cursor);
                break;
            }
            const Glyph& g = GlyphFor(ch);
            if (g.x1 > g.x0) {
                // Glyph offsets grow downwards and the screen grows upwards, so the lower edge
                // uses yoff2 and pairs with the atlas's y1. The built-in font at scale 2 spans
                // from 6 pixels below the baseline to 14 above.
                out.push_back({pen + g.xoff * k, baseline - g.yoff2 * k, pen + g.xoff2 * k, baseline - g.yoff * k,
                               g.x0 / w, g.y1 / h, g.x1 / w, g.y0 / h, run.color});
            }
            // A glyph with an empty box emits no quad but still moves the pen.
            pen += g.advance * k;
        }
    }
}

}  // namespace platform
