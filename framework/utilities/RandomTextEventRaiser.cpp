/*
 * Subscribes to a game event while enabled and answers each raise at once by writing a randomly
 * picked text to its labels. Disable, destroy and the raise-once path all end the subscription
 * through StopListening, and the next enable makes a new one from the same stored action.
 */
#include "framework/utilities/RandomTextEventRaiser.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/World.h"

RACER_DEFINE_TYPE(RandomTextEventRaiser, "RandomTextEventRaiser") {
    type.Field("randomTexts", &RandomTextEventRaiser::randomTexts);
    type.Field("textMeshField", &RandomTextEventRaiser::textMeshField);
    type.Field("uiTextField", &RandomTextEventRaiser::uiTextField);
    type.Field("raiseOnce", &RandomTextEventRaiser::raiseOnce);
    type.Field("gameEvent", &RandomTextEventRaiser::gameEvent);
    type.Operation("OnEventRaised", &RandomTextEventRaiser::OnEventRaised);
}

RandomTextEventRaiser::RandomTextEventRaiser() : onRaised_([this] { OnEventRaised(); }) {}

void RandomTextEventRaiser::OnEnable() {
    if (!gameEvent) return;
    listening_ = gameEvent->AddListener(onRaised_);
}

void RandomTextEventRaiser::OnDisable() { StopListening(); }

void RandomTextEventRaiser::OnDestroy() { StopListening(); }

void RandomTextEventRaiser::StopListening() { listening_.Dispose(); }

void RandomTextEventRaiser::OnEventRaised() {
    --eventRepeatCount;
    // Nothing to pick from: showing nothing beats reading past the end.
    if (!randomTexts.empty()) {
        const int index = GetWorld().Rng().Range(0, static_cast<int>(randomTexts.size()));
        // One draw serves both labels, so they show the same text when both are set.
        const std::string& text = randomTexts[static_cast<size_t>(index)];
        if (textMeshField) textMeshField->SetText(text);
        if (uiTextField) uiTextField->SetText(text);
    }
    if (raiseOnce) {
        // Destruction waits for the end of the frame, so without this a second raise in the same
        // frame would be answered too.
        StopListening();
        GetWorld().Destroy(&Owner());
    }
}
