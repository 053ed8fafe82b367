/*
 * Puts a stored off flag between callers and the haptic service: EnableHaptic and DisableHaptic
 * only write the flag, and Haptic consults it through IsActive before it plays.
 */
#include "economy/HapticController.h"

#include "platform/core/World.h"
#include "platform/haptics/HapticService.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/settings/SettingsStore.h"

RACER_DEFINE_TYPE(HapticController, "HapticController") {
    type.Operation("Haptic", &HapticController::Haptic);
    type.Operation("EnableHaptic", &HapticController::EnableHaptic);
    type.Operation("DisableHaptic", &HapticController::DisableHaptic);
}

platform::Ref<HapticController> HapticController::Instance;

void HapticController::OnEnable() {
    Instance = this;
    if (auto* haptics = GetWorld().Service<platform::HapticService>()) haptics->Initialize();
}

void HapticController::Haptic(platform::HapticType types) {
    if (!IsActive()) return;
    if (auto* haptics = GetWorld().Service<platform::HapticService>()) haptics->Play(types);
}

bool HapticController::IsActive() const {
    // Without a store nothing was ever switched off.
    const auto* store = GetWorld().Service<platform::SettingsStore>();
    // The stored value runs against the key's name: 1 under "vibrate-enabled" means off, so code
    // that wrote 1 to enable would silence the haptics.
    return !store || store->GetInt(vibrationKey, 0) == 0;
}

void HapticController::EnableHaptic() {
    if (auto* store = GetWorld().Service<platform::SettingsStore>()) store->SetInt(vibrationKey, 0);
}

void HapticController::DisableHaptic() {
    // Without a store the choice is lost and IsActive keeps reporting on.
    if (auto* store = GetWorld().Service<platform::SettingsStore>()) store->SetInt(vibrationKey, 1);
}
