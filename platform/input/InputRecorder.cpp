/*
 * Builds an InputLog from the raw input the touch service reports to its observers. Each Observe
 * call is one frame: it stores a changed frame time, copies the accepted events and then closes
 * the frame. down_ decides what is accepted, which keeps the log within the parser's down, move,
 * up rules.
 */
#include "platform/input/InputRecorder.h"

#include <cstring>

namespace platform {

InputRecorder::InputRecorder(TouchService& touch) {
    observer_ = touch.AddInputObserver(
        [this](float dt, const std::vector<TouchService::RawInput>& input) { Observe(dt, input); });
}

void InputRecorder::Observe(float dt, const std::vector<TouchService::RawInput>& input) {
    using Raw = TouchService::RawInput::Type;
    // Bitwise, so that a replay gets the very same float.
    if (log_.frameTimes.empty() || std::memcmp(&log_.frameTimes.back().seconds, &dt, sizeof dt) != 0)
        log_.frameTimes.push_back({frame_, dt});
    for (const TouchService::RawInput& raw : input) {
        const bool isDown = down_.count(raw.index) != 0;
        InputEvent e;
        e.frame = frame_;
        e.finger = raw.index;
        e.position = raw.position;
        switch (raw.type) {
            case Raw::Down:
                if (isDown) continue;
                e.type = InputEvent::Type::Down;
                e.overGui = raw.overGui;
                e.mouseButtons = raw.mouseButtons;
                down_.insert(raw.index);
                break;
            case Raw::Move:
                // Also drops moves of a finger that was already held when recording began, until
                // its next down.
                if (!isDown) continue;
                e.type = InputEvent::Type::Move;
                break;
            case Raw::Up:
                if (!isDown) continue;
                e.type = InputEvent::Type::Up;
                e.hasPosition = false;
                down_.erase(raw.index);
                break;
        }
        log_.events.push_back(e);
    }
    // Updated each frame, so Log() is complete at any moment without a stop call.
    log_.endFrame = frame_;
    ++frame_;
}

}  // namespace platform
