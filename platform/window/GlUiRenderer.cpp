/*
 * Turns a list of rectangles and text runs into one vertex array and draws it, merging neighbours
 * that share a texture. Init must succeed before Render: it builds the program, uploads the font
 * as a one-channel texture and records the vertex layout. Render rebuilds vertices and batches
 * from nothing on each call, with AddQuad appending to both, then uploads the array once and
 * issues one draw per batch.
 */
#include "platform/window/GlUiRenderer.h"

#include <cstddef>

#include "platform/core/HeapCounter.h"
#include "platform/log/Logger.h"
#include "platform/window/GlApi.h"

namespace platform {

GlUiRenderer::~GlUiRenderer() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

Status GlUiRenderer::Init(GlslDialect dialect, const std::string& fontPath, GlTextureCache& textures) {
    textures_ = &textures;
    // A failed build returns before this class creates its texture and buffers; their ids stay 0
    // and the destructor skips them.
    if (Status built = program_.Build(ShaderProgramId::Ui, dialect); !built) return built;
    screenSize_ = program_.Uniform("uScreenSize");
    atlas_ = program_.Uniform("uAtlas");
    alphaOnly_ = program_.Uniform("uAlphaOnly");
    if (!font_.LoadTrueType(fontPath)) {
        Logger::Instance().Info("ui: cannot read the font " + fontPath + "; using the built-in bitmap font");
        font_.BuildBuiltIn();
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The atlas has one byte per pixel, so a row need not be a multiple of 4 bytes. With an
    // alignment of 4, a 510-pixel row would be read as 512 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.Width(), font_.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.Pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The bitmap font stays crisp when magnified; the baked TrueType atlas is smoothed.
    GLint filter = font_.IsBuiltIn() ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array object records each attribute pointer together with the buffer bound at
    // that moment, so both are bound before the pointers are set. Locations 0, 1 and 2 match the
    // inputs of the UI vertex shader.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return {};
}

// Appends a quad as two triangles, a-b-d and a-d-e. Only the last batch can grow, which keeps the
// draw order: quads with textures 0, 0, 5, 0 give three batches starting at vertices 0, 12 and 18
// with counts 12, 6 and 6.
void GlUiRenderer::AddQuad(const GlyphQuad& q, Color c, unsigned int texture) {
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, vertices_.size(), 0});
    batches_.back().count += 6;
    Vertex a{q.x0, q.y0, q.u0, q.v0, c.r, c.g, c.b, c.a};
    Vertex b{q.x1, q.y0, q.u1, q.v0, c.r, c.g, c.b, c.a};
    Vertex d{q.x1, q.y1, q.u1, q.v1, c.r, c.g, c.b, c.a};
    Vertex e{q.x0, q.y1, q.u0, q.v1, c.r, c.g, c.b, c.a};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

int GlUiRenderer::Render(const std::vector<UiDrawItem>& items, int width, int height) {
    vertices_.clear();
    batches_.clear();
    // Flat rectangles use this one atlas point at all four corners, so they need no texture of
    // their own and can share a batch with text.
    const Vec2 white = font_.WhiteUv();
    for (const UiDrawItem& item : items) {
        if (item.color.a <= 0) continue;
        if (item.kind == UiDrawItem::Kind::Rect) {
            const ScreenRect& r = item.rect;
            if (r.width <= 0 || r.height <= 0) continue;
            const unsigned int sprite = item.texture.empty() ? 0 : textures_->Get(item.texture);
            if (sprite) {
                // Image rows run top-down, so the quad's bottom takes the larger v.
                const ScreenRect& uv = item.uv;
                AddQuad({r.x, r.y, r.x + r.width, r.y + r.height, uv.x, uv.y + uv.height, uv.x + uv.width, uv.y, {}},
                        item.color, sprite);
            } else {
                AddQuad({r.x, r.y, r.x + r.width, r.y + r.height, white.x, white.y, white.x, white.y, {}}, item.color,
                        0);
            }
        } else {
            glyphs_.clear();
            font_.Layout(item.runs, item.rect, item.fontSizePixels, item.alignment, glyphs_);
            for (const GlyphQuad& g : glyphs_) AddQuad(g, g.color, 0);
        }
    }
    // With nothing to draw, the GL state is left untouched.
    if (vertices_.empty()) return 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.Id());
    glUniform2f(screenSize_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(atlas_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The scope opens after the batches are built, so it covers the upload and the draws but not
    // the vector growth above.
    const DriverCallScope driver;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : texture_);
        glUniform1f(alphaOnly_, b.texture ? 0.0f : 1.0f);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glBindVertexArray(0);
    // Blending is switched off again, but the depth test and culling stay disabled, so code that
    // draws 3D next must enable what it needs.
    glDisable(GL_BLEND);
    return static_cast<int>(batches_.size());
}

}  // namespace platform
