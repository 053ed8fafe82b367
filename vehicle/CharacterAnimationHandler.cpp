/*
 * Sends one animation request to the whole crew. Run, jump and carry changes go out as triggers,
 * which leave the state change to the animator's own transitions, while Die and Dance name a state
 * and switch to it directly. The race-start event reaches PlayRunAnimation through the
 * subscription made in OnEnable.
 */
#include "vehicle/CharacterAnimationHandler.h"
#include "platform/reflect/TypeBuilder.h"

#include <string>

#include "framework/events/GameEventBase.h"
#include "platform/animation/Animator.h"
#include "platform/log/Require.h"

RACER_DEFINE_TYPE(CharacterAnimationHandler, "CharacterAnimationHandler") {
    type.Field("animators", &CharacterAnimationHandler::animators);
    type.Field("onGameStart", &CharacterAnimationHandler::onGameStart);
    type.Operation("PlayRunAnimation", &CharacterAnimationHandler::PlayRunAnimation);
    type.Operation("PlayJumpAnimation", &CharacterAnimationHandler::PlayJumpAnimation);
    type.Operation("JumpToDefault", &CharacterAnimationHandler::JumpToDefault);
    type.Operation("PlayCarryRunAnimation", &CharacterAnimationHandler::PlayCarryRunAnimation);
    type.Operation("PlayTireRunAnimation", &CharacterAnimationHandler::PlayTireRunAnimation);
    type.Operation("PlayDieAnimation", &CharacterAnimationHandler::PlayDieAnimation);
    type.Operation("PlayDanceAnimation", &CharacterAnimationHandler::PlayDanceAnimation);
}

void CharacterAnimationHandler::OnEnable() {
    auto* raceStart = onGameStart.Get();
    // raceStart is dereferenced just below, so this check has to stay ahead of the subscription.
    RACER_REQUIRE(raceStart, "onGameStart is not set; the crew does not animate at the start");
    // The callback holds a Ref and tests it, so a raise that finds the handler gone does nothing.
    platform::Ref<CharacterAnimationHandler> self(this);
    raceStart->AsObservable()
        .Subscribe([self](const platform::rx::Unit&) {
            if (self) self->PlayRunAnimation();
        })
        .AddTo(*this);
}

// These strings must match the trigger names in the crew's animators, and the last two must match
// state names.
void CharacterAnimationHandler::PlayRunAnimation() { SetTriggerOnAll("Running"); }
void CharacterAnimationHandler::PlayJumpAnimation() { SetTriggerOnAll("Jump"); }
void CharacterAnimationHandler::JumpToDefault() { SetTriggerOnAll("JumpToDefault"); }
void CharacterAnimationHandler::PlayCarryRunAnimation() { SetTriggerOnAll("CarryRun"); }
void CharacterAnimationHandler::PlayTireRunAnimation() { SetTriggerOnAll("TireRun"); }
void CharacterAnimationHandler::PlayDieAnimation() { PlayOnAll("Die"); }
void CharacterAnimationHandler::PlayDanceAnimation() { PlayOnAll("Dance"); }

// Copies the view into one string before the loop, so the animators share it. Empty entries are
// skipped and the rest still get the trigger.
void CharacterAnimationHandler::SetTriggerOnAll(std::string_view trigger) {
    const std::string name(trigger);
    for (const auto& animator : animators)
        if (animator) animator->SetTrigger(name);
}

void CharacterAnimationHandler::PlayOnAll(std::string_view state) {
    const std::string name(state);
    for (const auto& animator : animators)
        if (animator) animator->Play(name);
}
