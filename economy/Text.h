#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace GameAssets::Scripts::UI {

/// A label that scene wiring fills with a number or a string. Content calls the string form "SetText" and the
/// number form "SetNumber" (operations are found by name alone).
class Text final : public platform::Component {
    RACER_OBJECT(Text, platform::Component)

public:
    /// Writes `number` in decimal: a minus sign for negatives, no grouping.
    void SetText(int32_t number);
    /// Writes `value` unchanged.
    void SetText(const std::string& value);

private:
    void SetNumber(int32_t number) { SetText(number); }
    void SetString(std::string value) { SetText(value); }

    platform::Ref<platform::Text> text;
};

}  // namespace GameAssets::Scripts::UI
