#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/JointTrack.h"
#include "platform/core/DataAsset.h"

namespace platform {

/// One state of a layer: a named clip of `length` seconds that plays at `speed`, looping or holding its end, with
/// the pose it gives the model's joints (joints it does not name go back to rest).
struct AnimatorState {
    RACER_STRUCT(AnimatorState)
    std::string name;
    float length = 1.0f;
    float speed = 1.0f;
    bool loop = true;
    std::vector<JointTrack> joints;
};

/// A move from `from` (empty: from any state) to `to`. It fires when its `trigger` is set (empty: no trigger
/// needed) and, with `hasExitTime`, once the source state's normalized time reached `exitTime`.
/// A transition with neither a trigger nor an exit time never fires. `duration` is the cross-fade in seconds.
struct AnimatorTransition {
    RACER_STRUCT(AnimatorTransition)
    std::string from;
    std::string to;
    std::string trigger;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
};

/// One layer of a controller: its states, its transitions (any-state ones take precedence, then in order) and the
/// state it starts in (the first state when `defaultState` is empty or unknown).
struct AnimatorLayer {
    RACER_STRUCT(AnimatorLayer)
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    [[nodiscard]] const AnimatorState* FindState(std::string_view stateName) const;
};

/// Animation state machine data shared by animators: trigger parameters and layers of states and transitions.
class AnimatorController : public DataAsset {
    RACER_OBJECT(AnimatorController, DataAsset)

public:
    [[nodiscard]] const std::vector<std::string>& Triggers() const { return triggers_; }
    [[nodiscard]] const std::vector<AnimatorLayer>& Layers() const { return layers_; }
    [[nodiscard]] bool HasTrigger(std::string_view trigger) const;
    /// Index of the first layer holding a state of that name, or -1.
    [[nodiscard]] int FindLayerWithState(std::string_view stateName) const;

    /// Code-side authoring, for tests and tools.
    void AddTrigger(std::string trigger) { triggers_.push_back(std::move(trigger)); }
    AnimatorLayer& AddLayer(std::string layerName);

private:
    std::vector<std::string> triggers_;
    std::vector<AnimatorLayer> layers_;
};

}  // namespace platform
