/*
 * Replays a log by registering Poll as an input source of the touch service. Each Poll applies the
 * events that are due and then advances the log frame, while down_ tracks held fingers for the
 * destructor.
 */
#include "platform/input/InputLogPlayer.h"

#include <algorithm>

namespace platform {

InputLogPlayer::InputLogPlayer(TouchService& touch, InputLog log) : touch_(touch), log_(std::move(log)) {
    source_ = touch_.AddInputSource([this] { Poll(); });
}

InputLogPlayer::~InputLogPlayer() {
    // Unsubscribes first, so Poll cannot press a finger again during the release.
    source_.Dispose();
    for (int finger : down_) touch_.ReleaseFinger(finger);
}

void InputLogPlayer::Poll() {
    while (next_ < log_.events.size() && log_.events[next_].frame <= frame_) {
        const InputEvent& e = log_.events[next_++];
        switch (e.type) {
            case InputEvent::Type::Down:
                touch_.PressFinger(e.finger, e.position, e.overGui, e.mouseButtons);
                down_.push_back(e.finger);
                break;
            case InputEvent::Type::Move: touch_.MoveFinger(e.finger, e.position); break;
            case InputEvent::Type::Up:
                // The move must precede the release, while the finger is still down.
                if (e.hasPosition) touch_.MoveFinger(e.finger, e.position);
                touch_.ReleaseFinger(e.finger);
                std::erase(down_, e.finger);
                break;
        }
    }
    ++frame_;
}

}  // namespace platform
