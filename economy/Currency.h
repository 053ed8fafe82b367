#pragma once
#include <cstdint>

#include "framework/events/GameEventBase.h"
#include "framework/events/TypedGameEvents.h"
#include "platform/core/DataAsset.h"

namespace Framework::Game::Currency {

/// The coin wallet: the balance for the run, loaded from the settings store when enabled and written back after
/// every change, each change announced on its events. Without a settings store the balance lives in memory only.
class Currency final : public platform::DataAsset {
    RACER_OBJECT(Currency, platform::DataAsset)

public:
    static constexpr const char* currencyKey = "currency";

    void OnEnable() override;

    [[nodiscard]] int32_t CurrentCurrency() const { return currentCurrency; }
    [[nodiscard]] float Multiplier() const { return multiplier; }
    void SetMultiplier(float value) { multiplier = value; }

    /// Adds multiplier x amount truncated toward zero: raises `onCurrencyChangedBy` with it while the old balance
    /// is still held, then sets the balance that is held after that raise plus the amount.
    void AddCurrency(int32_t incrementAmount);
    /// Holds `currency`, raises `onCurrencyChanged`, then stores the balance held after the raise.
    void SetCurrency(int32_t currency);
    /// SetCurrency(0), then `onCurrencyReset`.
    void ResetCurrency();
    /// Raises `onCurrencyChanged` with the balance; stores nothing.
    void RaiseCurrencyEvent();

    /// The applied amount of AddCurrency: the single-precision product truncated toward zero, saturated to int32.
    [[nodiscard]] static int32_t AppliedAmount(float multiplier, int32_t amount);

private:
    platform::Ref<ZentroFramework::Events::IntGameEvent> onCurrencyChanged;
    platform::Ref<ZentroFramework::Events::GameEventBase<>> onCurrencyReset;
    platform::Ref<ZentroFramework::Events::IntGameEvent> onCurrencyChangedBy;
    float multiplier = 1.0f;
    int32_t currentCurrency = 0;  // loaded when enabled
};

}  // namespace Framework::Game::Currency
