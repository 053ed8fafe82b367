/*
 * Forwards numbers and strings to a platform text, converting numbers to decimal first, and does
 * nothing while that text is missing.
 */
#include "economy/Text.h"

#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::Text, "Text") {
    type.Field("text", &Text::text);
    // Registers wrappers with one signature each, since `&Text::SetText` alone would be ambiguous
    // between the two overloads.
    type.Operation("SetText", &Text::SetString);
    type.Operation("SetNumber", &Text::SetNumber);
}

namespace GameAssets::Scripts::UI {

void Text::SetText(int32_t number) { SetText(std::to_string(number)); }

void Text::SetText(const std::string& value) {
    if (auto* label = text.Get()) label->SetText(value);
}

}  // namespace GameAssets::Scripts::UI
