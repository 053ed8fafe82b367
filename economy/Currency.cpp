/*
 * Holds an integer balance, mirrors it to the settings store and announces changes through
 * optional events. AddCurrency scales its amount through AppliedAmount and ends in SetCurrency, as
 * does ResetCurrency, so changes after loading share one path for raising and storing. Listeners
 * run synchronously in the middle of these methods and may change the balance themselves, which
 * makes the order of the steps matter.
 */
#include "economy/Currency.h"

#include <cmath>
#include <limits>

#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/settings/SettingsStore.h"

RACER_DEFINE_TYPE(Framework::Game::Currency::Currency, "Currency") {
    type.Field("onCurrencyChanged", &Currency::onCurrencyChanged);
    type.Field("onCurrencyReset", &Currency::onCurrencyReset);
    type.Field("onCurrencyChangedBy", &Currency::onCurrencyChangedBy);
    type.Field("multiplier", &Currency::multiplier);
    type.Operation("AddCurrency", &Currency::AddCurrency);
    type.Operation("SetCurrency", &Currency::SetCurrency);
    type.Operation("ResetCurrency", &Currency::ResetCurrency);
    type.Operation("RaiseCurrencyEvent", &Currency::RaiseCurrencyEvent);
    type.Operation("SetMultiplier", &Currency::SetMultiplier);
}

namespace Framework::Game::Currency {

namespace {
platform::SettingsStore* StoreOf(const platform::DataAsset& asset) {
    const platform::World* world = asset.GetWorld();
    return world ? world->Service<platform::SettingsStore>() : nullptr;
}
}  // namespace

void Currency::OnEnable() {
    // A key not yet stored reads as 0; with no store the current balance is left alone.
    if (const platform::SettingsStore* store = StoreOf(*this)) currentCurrency = store->GetInt(currencyKey, 0);
}

int32_t Currency::AppliedAmount(float factor, int32_t amount) {
    // Single precision is exact only up to 2^24, so even with factor 1 an amount of 16777217
    // becomes 16777216.
    const float product = factor * static_cast<float>(amount);
    // A product beyond int32 (or NaN from an authored NaN factor) would be undefined to convert: saturate it.
    if (std::isnan(product)) return 0;
    // 2^31 is exactly representable as a float but the int32 maximum is not, hence >= against the
    // power of two.
    if (product >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (product <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    // Truncates toward zero: 1.5 x 5 gives 7 and 1.5 x -5 gives -7.
    return static_cast<int32_t>(product);
}

void Currency::AddCurrency(int32_t incrementAmount) {
    const int32_t applied = AppliedAmount(multiplier, incrementAmount);
    if (onCurrencyChangedBy) onCurrencyChangedBy->Raise(applied);
    // Wraps like the platform's int arithmetic rather than being undefined on overflow.
    SetCurrency(static_cast<int32_t>(static_cast<uint32_t>(currentCurrency) + static_cast<uint32_t>(applied)));
}

void Currency::SetCurrency(int32_t currency) {
    currentCurrency = currency;
    if (onCurrencyChanged) onCurrencyChanged->Raise(currency);
    // Stores the member, not the parameter: if a listener sets 0 while 50 is being announced, 0 is
    // written here too.
    if (platform::SettingsStore* store = StoreOf(*this)) store->SetInt(currencyKey, currentCurrency);
}

void Currency::ResetCurrency() {
    SetCurrency(0);
    if (onCurrencyReset) onCurrencyReset->Raise();
}

void Currency::RaiseCurrencyEvent() {
    if (onCurrencyChanged) onCurrencyChanged->Raise(currentCurrency);
}

}  // namespace Framework::Game::Currency
