/*
 * Plays a list of touch steps into the touch service, using the world's frame count as its clock.
 * The constructor sorts the steps and registers Poll, which moves next_ forward through them and
 * never back.
 */
#include "platform/input/ScriptedFingerSource.h"

#include <algorithm>

namespace platform {

ScriptedFingerSource::ScriptedFingerSource(World& world, TouchService& touch, std::vector<ScriptedFingerStep> script)
    : world_(world), touch_(touch), script_(std::move(script)) {
    // Must be stable: a down and an up on the same frame would otherwise be free to swap.
    std::stable_sort(script_.begin(), script_.end(),
                     [](const ScriptedFingerStep& a, const ScriptedFingerStep& b) { return a.frame < b.frame; });
    source_ = touch_.AddInputSource([this] { Poll(); });
}

void ScriptedFingerSource::Poll() {
    const int64_t frame = world_.Time().frameCount;
    for (; next_ < script_.size() && script_[next_].frame <= frame; ++next_) {
        const ScriptedFingerStep& step = script_[next_];
        switch (step.action) {
            case ScriptedFingerStep::Action::Down: touch_.PressFinger(step.finger, {step.x, step.y}); break;
            case ScriptedFingerStep::Action::Move: touch_.MoveFinger(step.finger, {step.x, step.y}); break;
            case ScriptedFingerStep::Action::Up: touch_.ReleaseFinger(step.finger); break;
        }
    }
}

}  // namespace platform
