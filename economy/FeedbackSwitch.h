#pragma once
#include <string>

#include "economy/HapticController.h"
#include "economy/PlaySound.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

/// A settings-panel switch for sound or vibration: shows the switch's stored state as "<caption>: on/off" and
/// flips it through the controller's enable and disable operations when its button calls `Toggle`. Set exactly
/// one of `sound` and `haptics`; with both, sound is switched.
class FeedbackSwitch final : public platform::Component {
    RACER_OBJECT(FeedbackSwitch, platform::Component)

public:
    void OnEnable() override { Refresh(); }
    /// Turns the switch off when it is on, on when it is off, then shows the new state.
    void Toggle();
    /// Shows the stored state in the label and the knob colour.
    void Refresh();
    [[nodiscard]] bool IsOn() const;

private:
    platform::Ref<PlaySound> sound;
    platform::Ref<HapticController> haptics;
    platform::Ref<platform::Text> label;
    platform::Ref<platform::Image> knob;
    std::string caption = "Sound";
    platform::Color onColor{0.2f, 0.75f, 0.35f, 1};
    platform::Color offColor{0.45f, 0.45f, 0.5f, 1};
};
