#pragma once
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace platform {

/// Where text sits inside its rectangle.
enum class TextAnchor : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A label of UI: one or more lines ('\n') of text in its colour, `fontSize` canvas units tall, placed by
/// `alignment` inside its rectangle, without wrapping. With `richText` (the default) colour tags recolour parts of
/// it and style tags are dropped (see ParseRichText). Does not take presses by default.
class Text : public Graphic {
    RACER_OBJECT(Text, Graphic)

public:
    Text() { raycastTarget = false; }
    [[nodiscard]] const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }
    [[nodiscard]] float FontSize() const { return fontSize; }
    void SetFontSize(float size) { fontSize = size; }
    [[nodiscard]] TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }
    [[nodiscard]] bool RichText() const { return richText; }
    void SetRichText(bool value) { richText = value; }

private:
    std::string text;
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
};

}  // namespace platform

RACER_ENUM_NAMES(platform::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
