#pragma once
#include <string>
#include <vector>

#include "platform/core/DataAsset.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace ZentroFramework::Game::Level {

/// One element's looks: a texture and a colour per variant index, and whether each is applied at all.
struct MaterialProps {
    RACER_STRUCT(MaterialProps)
    bool colorChangeIsActive = false;
    bool textureChangeIsActive = true;
    std::vector<platform::Color> colors;
    std::vector<std::string> textures;  ///< texture names (content/textures/<name>.png)

    [[nodiscard]] const std::vector<std::string>& Textures() const { return textures; }
    [[nodiscard]] const std::vector<platform::Color>& Colors() const { return colors; }
    [[nodiscard]] bool ColorChangeIsActive() const { return colorChangeIsActive; }
    [[nodiscard]] bool TextureChangeIsActive() const { return textureChangeIsActive; }
    /// Entry `index`, or null past the end (or for a negative index).
    [[nodiscard]] const std::string* GetTextureByIndex(int index) const;
    /// Entry `index`, or white past the end (or for a negative index).
    [[nodiscard]] platform::Color GetColorByIndex(int index) const;
};

/// One shared material restyled by the zoning, through the properties it names.
struct ZoneElement {
    RACER_STRUCT(ZoneElement)
    std::string textureId = "Texture2D_7500B967";
    std::string colorId = "Color_1419722C";
    platform::Ref<platform::Material> material;
    MaterialProps materialProps;

    [[nodiscard]] const MaterialProps& GetMaterialProps() const { return materialProps; }
    /// Sets the texture of variant `index` when there is one and the switch is on, and its colour (white when
    /// missing) when the colour switch is on.
    void SetMaterialTexture(int index) const;
};

/// The environment's looks: applying variant k gives every element its k-th texture and colour, restyling every
/// object drawn with those materials in every scene. Scene wiring picks the variant.
class Zoning final : public platform::DataAsset {
    RACER_OBJECT(Zoning, platform::DataAsset)

public:
    /// Applies `selectedZoningIndex`.
    void Select();
    /// Applies `index` clamped to [0, Max()].
    void SetZoningByIndex(int index);
    /// Applies a variant drawn uniformly from [0, Max()] by the world's generator.
    void SelectRandomZoning();
    /// The largest variant index any element's texture or colour list holds; 0 when all are empty.
    [[nodiscard]] int Max() const;

    [[nodiscard]] std::vector<ZoneElement>& Elements() { return elements; }
    [[nodiscard]] int LastApplied() const { return lastApplied_; }

private:
    std::vector<ZoneElement> elements;
    int selectedZoningIndex = 0;
    int lastApplied_ = -1;
};

}  // namespace ZentroFramework::Game::Level
