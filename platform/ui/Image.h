#pragma once
#include <string>
#include <vector>

#include "platform/input/ScreenRect.h"
#include "platform/ui/Graphic.h"

namespace platform {

/// A rectangle of UI in its colour, or showing the picture `sprite` (content/textures/<name>.png) tinted by it.
/// As a Filled image it shows only `fillAmount` (0..1) of its width, growing from the left edge (or from the
/// right with `fillOrigin` Right); a sprite is cut, not squeezed.
class Image : public Graphic {
    RACER_OBJECT(Image, Graphic)

public:
    enum class Type : int32_t { Simple, Filled };
    enum class FillOrigin : int32_t { Left, Right };

    [[nodiscard]] Type GetImageType() const { return type; }
    void SetImageType(Type value) { type = value; }
    [[nodiscard]] float FillAmount() const { return fillAmount; }
    /// Clamped to [0, 1]; not-a-number reads as 0.
    void SetFillAmount(float amount);
    void SetFillOrigin(FillOrigin origin) { fillOrigin = origin; }
    [[nodiscard]] const std::string& Sprite() const { return sprite; }
    /// A texture name; empty draws a flat rectangle.
    void SetSprite(const std::string& textureName) { sprite = textureName; }
    /// The part of `rect` drawn: all of it for a Simple image, the filled share for a Filled one.
    [[nodiscard]] ScreenRect VisibleRect(const ScreenRect& rect) const;
    /// The part of the sprite shown, in texture coordinates (x, y, width, height in 0..1).
    [[nodiscard]] ScreenRect VisibleUv() const;

private:
    std::string sprite;
    Type type = Type::Simple;
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
};

}  // namespace platform

RACER_ENUM_NAMES(platform::Image::Type, "Simple", "Filled");
RACER_ENUM_NAMES(platform::Image::FillOrigin, "Left", "Right");
