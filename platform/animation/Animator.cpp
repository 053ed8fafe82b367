/*
 * Plays a controller's states per layer and poses the joints below the owner from them. The
 * animation system calls Advance, which moves each layer's time, lets TryTransitions change its
 * state and finally calls ApplyPose. Triggers wait in setTriggers_ until a transition uses them or
 * they are reset. Two caches follow the controller: layers_, rebuilt by EnsureLayers, and joints_,
 * rebuilt by ResolveJoints together with the rest pose on which each animated pose is built.
 */
#include "platform/animation/Animator.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"

namespace platform {

RACER_DEFINE_TYPE(platform::Animator, "Animator") {
    type.Field("controller", &Animator::controller_);
    type.Field("speed", &Animator::speed_);
    type.Operation("SetTrigger", &Animator::SetTrigger);
    type.Operation("ResetTrigger", &Animator::ResetTrigger);
    type.Operation("Play", &Animator::Play);
}

namespace {
// The name getters return references, so "no state" needs a string that outlives the call.
const std::string kNoState;

// An unknown default state falls back to the first one; -1 means that the layer has no states, and
// Advance skips it.
int DefaultStateIndex(const AnimatorLayer& layer) {
    if (layer.states.empty()) return -1;
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == layer.defaultState) return static_cast<int>(i);
    return 0;
}

// Searches depth first: a child's whole subtree comes before its next sibling, so the first match
// in that order wins when names repeat. The root itself is not a candidate.
SceneObject* FindDescendant(const SceneObject& root, std::string_view name) {
    for (const auto& child : root.Children()) {
        if (child->Name() == name) return child.get();
        if (SceneObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// Not wrapped at 1: 3 seconds into a state of length 2 at speed 1 gives 1.5. A state without
// length counts as finished.
float StateNormalizedTime(const AnimatorState& state, float seconds) {
    return state.length > 0 ? seconds * state.speed / state.length : 1.0f;
}

int StateIndex(const AnimatorLayer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

void Animator::SetController(AnimatorController* controller) {
    controller_ = controller;
    // Triggers set for the old controller must not fire transitions in the new one.
    setTriggers_.clear();
    ResetLayers();
}

void Animator::ResetLayers() const {
    layers_.clear();
    layersBuiltFor_ = controller_.Get();
    if (!layersBuiltFor_) return;
    for (const auto& layer : layersBuiltFor_->Layers()) {
        LayerState s;
        s.state = DefaultStateIndex(layer);
        layers_.push_back(s);
    }
}

void Animator::EnsureLayers() const {
    // Content may fill the controller after the component woke; the layers follow the controller actually set.
    if (layersBuiltFor_ != controller_.Get() || layers_.size() != (controller_ ? controller_->Layers().size() : 0))
        ResetLayers();
}

void Animator::Awake() { ResetLayers(); }

void Animator::OnEnable() {
    // In a world without the service the animator is simply not registered, and nothing here
    // advances it.
    if (AnimationSystem* system = GetWorld().Service<AnimationSystem>()) system->Register(this);
}

void Animator::OnDisable() {
    if (AnimationSystem* system = GetWorld().Service<AnimationSystem>()) system->Unregister(this);
}

void Animator::SetTrigger(const std::string& trigger) {
    AnimatorController* controller = controller_.Get();
    // Only triggers that the controller has are stored, and each at most once, so one ResetTrigger
    // or one transition clears it fully.
    if (!controller || !controller->HasTrigger(trigger)) return;
    if (!IsTriggerSet(trigger)) setTriggers_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(setTriggers_, trigger); }

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(setTriggers_.begin(), setTriggers_.end(), trigger) != setTriggers_.end();
}

void Animator::Play(const std::string& stateName) {
    EnsureLayers();
    AnimatorController* controller = controller_.Get();
    int layer = controller ? controller->FindLayerWithState(stateName) : -1;
    if (layer < 0) {
        Logger::Instance().Warning("Animator has no state \"" + stateName + "\"", HasOwner() ? &Owner() : nullptr);
        return;
    }
    const auto& allLayers = controller->Layers();
    int state = StateIndex(allLayers[static_cast<size_t>(layer)], stateName);
    // Asking for the state already playing does not restart it.
    if (layers_[static_cast<size_t>(layer)].state == state) return;
    // A fade of 0 switches at once: TransitionProgress then returns 1 and the old state gets no
    // weight.
    EnterState(static_cast<size_t>(layer), state, 0.0f);
}

const AnimatorState* Animator::StateAt(int layer, bool previous) const {
    EnsureLayers();
    const AnimatorController* controller = controller_.Get();
    if (!controller || layer < 0 || static_cast<size_t>(layer) >= layers_.size() ||
        static_cast<size_t>(layer) >= controller->Layers().size())
        return nullptr;
    const LayerState& s = layers_[static_cast<size_t>(layer)];
    int state = previous ? s.previous : s.state;
    const auto& states = controller->Layers()[static_cast<size_t>(layer)].states;
    // The index is -1 when there is no such state, for instance no previous one before the first
    // change; that and an index past the end give null.
    return state >= 0 && static_cast<size_t>(state) < states.size() ? &states[static_cast<size_t>(state)] : nullptr;
}

const std::string& Animator::CurrentStateName(int layer) const {
    const AnimatorState* state = StateAt(layer, false);
    return state ? state->name : kNoState;
}

const std::string& Animator::PreviousStateName(int layer) const {
    const AnimatorState* state = StateAt(layer, true);
    return state ? state->name : kNoState;
}

float Animator::NormalizedTime(int layer) const {
    const AnimatorState* state = StateAt(layer, false);
    if (!state) return 0.0f;
    if (state->length <= 0) return 1.0f;
    return layers_[static_cast<size_t>(layer)].time * state->speed / state->length;
}

float Animator::TransitionProgress(int layer) const {
    EnsureLayers();
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 1.0f;
    const LayerState& s = layers_[static_cast<size_t>(layer)];
    // Without a fade or a previous state the current state has full weight.
    if (s.fadeDuration <= 0 || s.previous < 0) return 1.0f;
    // After 0.2 seconds of a 0.5 second fade this is 0.4.
    return std::min(1.0f, s.fadeTime / s.fadeDuration);
}

void Animator::EnterState(size_t layer, int state, float fadeDuration) {
    LayerState& s = layers_[layer];
    // The outgoing state keeps its time, so it goes on from where it was while fading out. One
    // previous state is kept: a change in the middle of a fade drops the older one.
    s.previous = s.state;
    s.previousTime = s.time;
    s.state = state;
    s.time = 0;
    s.fadeTime = 0;
    s.fadeDuration = fadeDuration > 0 ? fadeDuration : 0;
}

// Takes at most one transition per call, so a chain of states moves one step per frame.
bool Animator::TryTransitions(size_t layer) {
    const AnimatorController* controller = controller_.Get();
    if (!controller || layer >= controller->Layers().size()) return false;
    const AnimatorLayer& data = controller->Layers()[layer];
    const std::string& current = CurrentStateName(static_cast<int>(layer));
    const float normalized = NormalizedTime(static_cast<int>(layer));
    auto fires = [&](const AnimatorTransition& t) {
        // With neither a trigger nor an exit time there is nothing to wait for, and such a
        // transition does not fire.
        if (t.trigger.empty() && !t.hasExitTime) return false;
        if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
        // The time does not wrap for looping states, so an exit time once reached stays reached
        // until the state changes.
        if (t.hasExitTime && normalized < t.exitTime) return false;
        return StateIndex(data, t.to) >= 0;
    };
    // Any-state transitions first, then those leaving the current state, each in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : data.transitions) {
            bool anyState = t.from.empty();
            if ((pass == 0) != anyState) continue;
            if (!anyState && t.from != current) continue;
            // A trigger-less any-state transition into the playing state would restart it every frame.
            if (anyState && t.trigger.empty() && t.to == current) continue;
            if (!fires(t)) continue;
            // The trigger is used up here. Layers run in index order and share the triggers, so a
            // later layer no longer sees it in this frame.
            if (!t.trigger.empty()) ResetTrigger(t.trigger);
            EnterState(layer, StateIndex(data, t.to), t.duration);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float dt) {
    EnsureLayers();
    if (!controller_) return;
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerState& s = layers_[i];
        if (s.state < 0) continue;
        // The speed scales state time and fades alike, so a speed of 0 freezes both.
        s.time += dt * speed_;
        if (s.fadeDuration > 0) {
            s.fadeTime += dt * speed_;
            s.previousTime += dt * speed_;
        }
        // Time moves first, so an exit time reached in this frame fires in it, and the pose below
        // starts from the new state.
        TryTransitions(i);
    }
    ApplyPose();
}

void Animator::ResolveJoints() {
    const AnimatorController* controller = controller_.Get();
    // Resolving walks the hierarchy, so it is done once per controller; objects added below the
    // owner later are not looked up again.
    if (jointsResolvedFor_ == controller && controller) return;
    // A new controller poses from the true rest, so the old one's joints go back first.
    for (Joint& joint : joints_)
        if (SceneObject* o = joint.object.Get()) {
            o->SetLocalPosition(joint.restPosition);
            o->SetLocalRotation(joint.restRotation);
        }
    joints_.clear();
    jointsResolvedFor_ = controller;
    // Forces ClassifyJoints to judge the new joints even if the scene's structure has not changed.
    jointsClassifiedAt_ = kUnclassified;
    if (!controller || !HasOwner()) return;
    for (const auto& layer : controller->Layers())
        for (const auto& state : layer.states)
            for (const auto& track : state.joints) {
                // A joint used by several states gets a single entry, so AccumulatePose can add
                // the tracks of both fading states into it.
                bool known =
                    std::any_of(joints_.begin(), joints_.end(), [&](const Joint& j) { return j.name == track.joint; });
                if (known) continue;
                SceneObject* object = FindDescendant(Owner(), track.joint);
                if (!object) {
                    Logger::Instance().Warning("Animator: no joint \"" + track.joint + "\" under this object",
                                               &Owner());
                    continue;
                }
                // The current local position and rotation become the rest pose, so they must be
                // read before the first pose is applied.
                joints_.push_back({track.joint, Ref<SceneObject>(object), object->LocalPosition(),
                                   object->LocalRotation(), Vec3::Zero(), Vec3::Zero(), Vec3::Zero(), Quat::Identity(),
                                   false});
            }
}

namespace {
// An object passes only if its own components and those of all its descendants are purely visual,
// because moving a joint moves everything below it.
bool OnlyPurelyVisual(const World& world, const SceneObject& object) {
    for (const auto& component : object.Components())
        if (!world.IsPurelyVisual(*component)) return false;
    for (const auto& child : object.Children())
        if (!OnlyPurelyVisual(world, *child)) return false;
    return true;
}
}  // namespace

void Animator::ClassifyJoints() {
    const uint64_t version = SceneObject::StructureVersion();
    // The walk over the joints' subtrees is repeated only when the structure version has changed.
    if (jointsClassifiedAt_ == version) return;
    jointsClassifiedAt_ = version;
    allJointsVisual_ = true;
    for (Joint& joint : joints_) {
        const SceneObject* o = joint.object.Get();
        // A joint whose object is gone counts as not visual, which also clears allJointsVisual_.
        joint.purelyVisual = o && OnlyPurelyVisual(*Owner().GetWorld(), *o);
        allJointsVisual_ = allJointsVisual_ && joint.purelyVisual;
    }
}

void Animator::AccumulatePose(const AnimatorState& state, float normalized, float weight) {
    for (const auto& track : state.joints)
        for (Joint& joint : joints_)
            if (joint.name == track.joint) {
                joint.rotation = joint.rotation + SampleJointKeys(track.rotations, normalized, state.loop) * weight;
                joint.offset = joint.offset + SampleJointKeys(track.offsets, normalized, state.loop) * weight;
                break;
            }
}

void Animator::ApplyPose() {
    ResolveJoints();
    if (joints_.empty() || layers_.empty()) return;
    // Unseen, a purely visual joint keeps its last pose until a picture could show it.
    const World* world = HasOwner() ? Owner().GetWorld() : nullptr;
    const bool drawn = !world || world->Drawn();
    if (!drawn) {
        ClassifyJoints();
        if (allJointsVisual_) return;
    }
    // The sums start from zero each time, since AccumulatePose only adds.
    for (Joint& joint : joints_) joint.rotation = joint.offset = Vec3::Zero();
    // Only the first layer poses the joints; the others still advance and take transitions.
    const LayerState& s = layers_.front();
    const AnimatorState* current = StateAt(0, false);
    const AnimatorState* previous = StateAt(0, true);
    float progress = TransitionProgress(0);
    if (current) AccumulatePose(*current, StateNormalizedTime(*current, s.time), progress);
    // The two weights add up to 1; at full progress the previous state is not sampled at all.
    if (previous && progress < 1.0f)
        AccumulatePose(*previous, StateNormalizedTime(*previous, s.previousTime), 1.0f - progress);
    for (Joint& joint : joints_)
        if (SceneObject* o = joint.object.Get(); o && (drawn || !joint.purelyVisual)) {
            o->SetLocalPosition(joint.restPosition + joint.offset);
            // The conversion from Euler angles is repeated only when the blended rotation changed.
            // The flag forces it the first time, when no converted rotation has been stored yet.
            if (!joint.posed || !(joint.posedRotation == joint.rotation)) {
                joint.posedLocalRotation = joint.restRotation * Quat::Euler(joint.rotation);
                joint.posedRotation = joint.rotation;
                joint.posed = true;
            }
            // Written even when unchanged, so a rotation set on the joint from elsewhere is
            // replaced.
            o->SetLocalRotation(joint.posedLocalRotation);
        }
}

}  // namespace platform
