#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace platform {

/// Plays an AnimatorController on its scene object. Advanced by the AnimationSystem in System::Update, after the
/// components' Update: triggers set during a frame are consumed by that frame's update. Renderers read the
/// current state and normalized time. Without an AnimationSystem the states only change by Play. Each advance also
/// poses the joints the controller's states name (descendants found by name once per controller), cross-fading
/// between the previous and the current state; the pose is purely visual and touches only those transforms. In a world
/// nothing draws, joints that carry only purely visual components (World::MarkPurelyVisual) below them are left as
/// they are: their pose follows from the state times alone, so it is right at the next advance once drawn.
class Animator : public Component {
    RACER_OBJECT(Animator, Component)

public:
    [[nodiscard]] AnimatorController* Controller() const { return controller_.Get(); }
    /// Sets the controller and resets every layer to its default state.
    void SetController(AnimatorController* controller);

    /// Sets a trigger; it stays set until a matching transition consumes it. Unknown triggers are ignored.
    void SetTrigger(const std::string& trigger);
    /// Clears a set trigger.
    void ResetTrigger(const std::string& trigger);
    [[nodiscard]] bool IsTriggerSet(std::string_view trigger) const;
    /// Switches at once to `stateName` on the first layer that has it; a state already playing continues.
    /// Unknown states are ignored with a warning.
    void Play(const std::string& stateName);

    /// The state playing on `layer` (empty without a controller or for an unknown layer).
    [[nodiscard]] const std::string& CurrentStateName(int layer = 0) const;
    /// Seconds the current state has played on `layer`, times its speed, divided by its length; 1 is one play.
    [[nodiscard]] float NormalizedTime(int layer = 0) const;
    /// The state being faded out on `layer` and the fade's progress in [0, 1] (1: no fade).
    [[nodiscard]] const std::string& PreviousStateName(int layer = 0) const;
    [[nodiscard]] float TransitionProgress(int layer = 0) const;
    [[nodiscard]] bool IsInTransition(int layer = 0) const { return TransitionProgress(layer) < 1.0f; }
    [[nodiscard]] float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    /// Advances every layer by `dt` seconds and runs the transitions that fire; called by the AnimationSystem.
    void Advance(float dt);
    /// Sets every posed joint from the first layer's current state (blended with the state it fades from).
    void ApplyPose();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = -1;
        float time = 0;  // seconds into the state, before the state's speed
        int previous = -1;
        float previousTime = 0;  // seconds into the faded-out state, still advancing during the fade
        float fadeTime = 0;
        float fadeDuration = 0;
    };
    void ResetLayers() const;
    void EnsureLayers() const;
    [[nodiscard]] const AnimatorState* StateAt(int layer, bool previous) const;
    void EnterState(size_t layer, int state, float fadeDuration);
    bool TryTransitions(size_t layer);

    struct Joint {
        std::string name;
        Ref<SceneObject> object;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 rotation;  // this frame's Euler offset, summed over the blend
        Vec3 offset;
        // The local rotation last worked out and the offset it was for: a held pose needs no new sines.
        Vec3 posedRotation;
        Quat posedLocalRotation;
        bool posed = false;
        bool purelyVisual = false;  // nothing below it but what a picture shows
    };
    /// Marks the joints whose subtree holds only purely visual components; again after each structure change.
    void ClassifyJoints();
    void ResolveJoints();
    void AccumulatePose(const AnimatorState& state, float normalized, float weight);

    Ref<AnimatorController> controller_;
    float speed_ = 1.0f;
    // Rebuilt lazily when the controller changes, also from const readers.
    mutable std::vector<LayerState> layers_;
    mutable const AnimatorController* layersBuiltFor_ = nullptr;
    std::vector<std::string> setTriggers_;
    std::vector<Joint> joints_;
    const AnimatorController* jointsResolvedFor_ = nullptr;
    static constexpr uint64_t kUnclassified = ~uint64_t{0};
    uint64_t jointsClassifiedAt_ = kUnclassified;  // the structure version of the last classification
    bool allJointsVisual_ = false;
};

}  // namespace platform
