#pragma once
#include <string>
#include <vector>

#include "platform/ui/UiScene.h"
#include "platform/window/FontAtlas.h"
#include "platform/window/GlProgram.h"

namespace platform {

/// Draws the UI draw list over the 3D frame in one batched draw call: rectangles and text from one atlas,
/// alpha-blended, back to front. Needs a current GL context for its whole life.
class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    /// Builds the shader and the font atlas from `fontPath` (the built-in bitmap font when it cannot be read).
    [[nodiscard]] std::string Init(GlslDialect dialect, const std::string& fontPath);
    /// Returns the number of draw calls made (0 or 1).
    int Render(const std::vector<UiDrawItem>& items, int width, int height);
    [[nodiscard]] const FontAtlas& Font() const { return font_; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void AddQuad(const GlyphQuad& q, Color c);

    GlProgram program_;
    int screenSize_ = -1, atlas_ = -1;
    unsigned int vao_ = 0, vbo_ = 0, texture_ = 0;
    FontAtlas font_;
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace platform
