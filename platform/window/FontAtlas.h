#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/ScreenRect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace platform {

/// One textured quad of laid-out text: screen pixels (y up), atlas texture coordinates and its run's colour.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    Color color;
};

/// A single-channel glyph atlas for printable ASCII, baked from a TrueType font or, when none can be read, from
/// the built-in bitmap font (8 pixels wide cells). Lays text out in screen pixels at any size; characters
/// outside printable ASCII draw as '?'. The atlas also holds a solid white patch for untextured quads.
class FontAtlas {
public:
    /// Bakes `ttfPath` at `bakePixels`; returns false (the atlas unchanged) if the file cannot be read or parsed.
    bool LoadTrueType(const std::string& ttfPath, float bakePixels = 80.0f);
    /// Builds the built-in bitmap font.
    void BuildBuiltIn();
    [[nodiscard]] bool IsBuiltIn() const { return builtIn_; }

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Texture coordinates of a texel inside the white patch.
    [[nodiscard]] Vec2 WhiteUv() const { return whiteUv_; }

    /// Width in pixels of the widest line of `text` at `sizePixels`.
    [[nodiscard]] float MeasureWidth(std::string_view text, float sizePixels) const;
    /// Lines are `sizePixels` times the font's line spacing apart.
    [[nodiscard]] float LineHeight(float sizePixels) const;
    /// Appends the quads of the runs' text placed inside `rect` by `alignment`, each in its run's colour.
    void Layout(const std::vector<TextRun>& runs, const ScreenRect& rect, float sizePixels, TextAnchor alignment,
                std::vector<GlyphQuad>& out) const;

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;            // atlas pixels
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  // bake pixels from the pen, y down
        float advance = 0;
    };
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;
    [[nodiscard]] const Glyph& GlyphFor(char c) const;
    void AddWhitePatch(int rows);

    std::array<Glyph, kCount> glyphs_{};
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    float bakePixels_ = 1;
    float ascent_ = 0;   // bake pixels above the baseline
    float lineGap_ = 0;  // bake pixels from baseline to baseline
    Vec2 whiteUv_;
    bool builtIn_ = false;
};

}  // namespace platform
