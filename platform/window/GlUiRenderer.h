#pragma once
#include <string>
#include <vector>

#include "platform/ui/UiScene.h"
#include "platform/window/FontAtlas.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlTextureCache.h"

namespace platform {

/// Draws the UI draw list over the 3D frame, alpha-blended, back to front, batched: rectangles and text share the
/// font atlas, so a screen without sprites is one draw call; each change to or from a sprite starts a new batch.
/// Needs a current GL context for its whole life.
class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    /// Builds the shader and the font atlas from `fontPath` (the built-in bitmap font when it cannot be read);
    /// sprites come from `textures`, which must outlive the renderer.
    /// A shader that does not build is Internal (see GlProgram::Build).
    [[nodiscard]] Status Init(GlslDialect dialect, const std::string& fontPath, GlTextureCache& textures);
    /// Returns the number of draw calls made: one per run of items sharing a texture (usually one).
    int Render(const std::vector<UiDrawItem>& items, int width, int height);
    [[nodiscard]] const FontAtlas& Font() const { return font_; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Batch {
        unsigned int texture;  // 0: the font atlas
        size_t first, count;   // vertices
    };
    void AddQuad(const GlyphQuad& q, Color c, unsigned int texture);

    GlProgram program_;
    int screenSize_ = -1, atlas_ = -1, alphaOnly_ = -1;
    GlTextureCache* textures_ = nullptr;
    std::vector<Batch> batches_;
    unsigned int vao_ = 0, vbo_ = 0, texture_ = 0;
    FontAtlas font_;
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace platform
