#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataAsset.h"
#include "platform/core/Math.h"

namespace platform {

/// A named colour value of a material.
struct MaterialColor {
    RACER_STRUCT(MaterialColor)
    std::string name;
    Color value;
};

/// A named texture slot of a material, holding a texture's name (a file content/textures/<name>.png).
struct MaterialTexture {
    RACER_STRUCT(MaterialTexture)
    std::string name;
    std::string texture;
};

/// Surface data shared by every renderer that references it: changing it restyles all of them at once.
/// Holds named colour and texture properties; the main colour "_Color" (white by default) always exists.
/// The shading draws the colour named by `colorProperty` and the texture named by `textureProperty`.
class Material : public DataAsset {
    RACER_OBJECT(Material, DataAsset)

public:
    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";

    /// Sets (adding it when new) the colour property `name`.
    void SetColor(std::string_view name, Color value);
    /// The colour property `name`; white when the material has no such property.
    [[nodiscard]] Color GetColor(std::string_view name) const;
    [[nodiscard]] bool HasColor(std::string_view name) const;
    /// Sets (adding it when new) the texture property `name` to a texture name; empty clears the slot.
    void SetTexture(std::string_view name, std::string textureName);
    /// The texture name in slot `name`; empty when none.
    [[nodiscard]] const std::string& GetTexture(std::string_view name) const;

    [[nodiscard]] Color MainColor() const { return color; }
    void SetMainColor(Color value) { SetColor(kMainColor, value); }
    /// The colour the shading draws: the property named by `colorProperty`.
    [[nodiscard]] Color ShadedColor() const { return GetColor(colorProperty); }
    /// The texture the shading draws: the slot named by `textureProperty`; empty for a flat colour.
    [[nodiscard]] const std::string& ShadedTexture() const { return GetTexture(textureProperty); }
    /// How many times the texture repeats across a face (or per track width along the track).
    [[nodiscard]] Vec2 TextureTiling() const { return textureTiling; }
    void SetTextureTiling(Vec2 tiling) {
        textureTiling = tiling;
        ++revision_;
    }
    [[nodiscard]] const std::string& ColorProperty() const { return colorProperty; }
    void SetColorProperty(std::string name) {
        colorProperty = std::move(name);
        ++revision_;
    }
    [[nodiscard]] const std::string& TextureProperty() const { return textureProperty; }
    void SetTextureProperty(std::string name) {
        textureProperty = std::move(name);
        ++revision_;
    }
    /// Bumped by every change made through the setters.
    [[nodiscard]] uint64_t Revision() const { return revision_; }

private:
    Color color;
    std::vector<MaterialColor> colors;
    std::vector<MaterialTexture> textures;
    std::string colorProperty = kMainColor;
    std::string textureProperty = kMainTexture;
    Vec2 textureTiling{1, 1};
    uint64_t revision_ = 1;
};

}  // namespace platform
