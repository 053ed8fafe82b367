/*
 * Passes each crew-wide command to the members one by one, in list order, through a single helper
 * that skips empty entries. The class keeps no state besides the list, and the actual moving and
 * tire handling is done by Character. The operations are also registered by name beside the list.
 */
#include "vehicle/CharacterContainer.h"
#include "platform/reflect/TypeBuilder.h"

#include "vehicle/Character.h"

RACER_DEFINE_TYPE(CharacterContainer, "CharacterContainer") {
    type.Field("characters", &CharacterContainer::characters);
    type.Operation("MoveToCarryPos", &CharacterContainer::MoveToCarryPos);
    type.Operation("MoveToDefaultPos", &CharacterContainer::MoveToDefaultPos);
    type.Operation("DisableTire", &CharacterContainer::DisableTire);
    type.Operation("EnableTire", &CharacterContainer::EnableTire);
    type.Operation("DropTire", &CharacterContainer::DropTire);
    type.Operation("JumpToDefault", &CharacterContainer::JumpToDefault);
    type.Operation("SetParent", &CharacterContainer::SetParent);
}

namespace {
// The copy duplicates references, not characters. Each reference is tested just before its own
// call, so a member destroyed by an earlier step of the same pass is skipped, and the action can
// take a plain reference.
template <class F>
void ForEach(const std::vector<platform::Ref<Character>>& characters, F action) {
    // Copied so that an operation re-parenting members cannot disturb the walk.
    auto crew = characters;
    for (const auto& c : crew)
        if (c) action(*c);
}
}  // namespace

void CharacterContainer::MoveToCarryPos() {
    ForEach(characters, [](Character& c) { c.MoveToCarryPos(); });
}
void CharacterContainer::MoveToDefaultPos() {
    ForEach(characters, [](Character& c) { c.MoveToDefaultPos(); });
}
void CharacterContainer::DisableTire() {
    ForEach(characters, [](Character& c) { c.DisableTire(); });
}
void CharacterContainer::EnableTire() {
    ForEach(characters, [](Character& c) { c.EnableTire(); });
}
void CharacterContainer::DropTire() {
    ForEach(characters, [](Character& c) { c.DropTire(); });
}
void CharacterContainer::JumpToDefault() {
    ForEach(characters, [](Character& c) { c.JumpToDefaultPoint(); });
}
void CharacterContainer::SetParent(platform::SceneObject* parent) {
    // The raw pointer is captured by value and used only while this call runs, so the lambda never
    // outlives it. A null parent is handed on unchanged.
    ForEach(characters, [parent](Character& c) { c.SetParent(parent); });
}
