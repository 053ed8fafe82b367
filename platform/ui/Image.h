#pragma once
#include <string>
#include <vector>

#include "platform/input/ScreenRect.h"
#include "platform/ui/Graphic.h"

namespace platform {

/// A filled rectangle of UI in its colour. As a Filled image it shows only `fillAmount` (0..1) of its width,
/// growing from the left edge (or from the right with `fillOrigin` Right).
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
    /// The part of `rect` drawn: all of it for a Simple image, the filled share for a Filled one.
    [[nodiscard]] ScreenRect VisibleRect(const ScreenRect& rect) const;

private:
    Type type = Type::Simple;
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
};

}  // namespace platform

template <>
struct platform::reflect::EnumNames<platform::Image::Type> {
    static std::vector<std::string> Get() { return {"Simple", "Filled"}; }
};
template <>
struct platform::reflect::EnumNames<platform::Image::FillOrigin> {
    static std::vector<std::string> Get() { return {"Left", "Right"}; }
};
