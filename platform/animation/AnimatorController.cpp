/*
 * Describes the animation state machine data to the reflection system and answers name lookups
 * over it. The registrations map each struct's fields to names, and the layer's check reports a
 * default state that FindState cannot find. FindLayerWithState runs that same lookup on each layer
 * in turn, so both agree on what counts as a match: exact, case-sensitive equality.
 */
#include "platform/animation/AnimatorController.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

namespace platform {

RACER_DEFINE_TYPE(platform::AnimatorState, "AnimatorState") {
    type.Field("name", &AnimatorState::name);
    type.Field("length", &AnimatorState::length);
    type.Field("speed", &AnimatorState::speed);
    type.Field("loop", &AnimatorState::loop);
    type.Field("joints", &AnimatorState::joints);
}

RACER_DEFINE_TYPE(platform::AnimatorTransition, "AnimatorTransition") {
    type.Field("from", &AnimatorTransition::from);
    type.Field("to", &AnimatorTransition::to);
    type.Field("trigger", &AnimatorTransition::trigger);
    type.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    type.Field("exitTime", &AnimatorTransition::exitTime);
    type.Field("duration", &AnimatorTransition::duration);
}

RACER_DEFINE_TYPE(platform::AnimatorLayer, "AnimatorLayer") {
    type.Field("name", &AnimatorLayer::name);
    type.Field("defaultState", &AnimatorLayer::defaultState);
    type.Field("states", &AnimatorLayer::states);
    type.Field("transitions", &AnimatorLayer::transitions);
    // Play would silently start in the first state instead of the one named.
    type.Check([](const AnimatorLayer& layer) {
        // An empty default passes unreported. With states idle and run and a default of walk, the
        // problem reads: no state "walk" in this layer (states: idle, run).
        std::vector<reflect::InstanceProblem> problems;
        if (!layer.defaultState.empty() && !layer.FindState(layer.defaultState)) {
            std::string names;
            for (const auto& state : layer.states) names += (names.empty() ? "" : ", ") + state.name;
            problems.push_back({"defaultState", "no state \"" + layer.defaultState + "\" in this layer (states: " +
                                                    (names.empty() ? "none" : names) + ")"});
        }
        return problems;
    });
}

RACER_DEFINE_TYPE(platform::AnimatorController, "AnimatorController") {
    type.Field("triggers", &AnimatorController::triggers_);
    type.Field("layers", &AnimatorController::layers_);
}

const AnimatorState* AnimatorLayer::FindState(std::string_view stateName) const {
    // With duplicate names the first state wins. The result points into the vector, so adding or
    // removing states can leave it dangling.
    for (const auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

bool AnimatorController::HasTrigger(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

int AnimatorController::FindLayerWithState(std::string_view stateName) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].FindState(stateName)) return static_cast<int>(i);
    return -1;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName) {
    // Growing the vector may move every layer, so a reference from an earlier AddLayer call must
    // not be used after the next one.
    layers_.push_back({});
    layers_.back().name = std::move(layerName);
    return layers_.back();
}

}  // namespace platform
