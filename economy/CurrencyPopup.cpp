/*
 * Mirrors the wallet's balance in a text: Awake writes it once and subscribes Poll, which rewrites
 * the text only when the balance differs from the last one seen.
 */
#include "economy/CurrencyPopup.h"

#include <string>

#include "platform/reactive/Streams.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::CurrencyPopup, "CurrencyPopup") {
    type.Field("currency", &CurrencyPopup::currency).Required();
    type.Field("coinText", &CurrencyPopup::coinText);
    type.Operation("UpdateCoinText", &CurrencyPopup::UpdateCoinText);
}

namespace GameAssets::Scripts::UI {

void CurrencyPopup::Awake() {
    UpdateCoinText();
    // Empty means no balance has been seen yet, so a wallet that is there only later gets written
    // on its first poll, even when it holds 0.
    seen_ = currency ? std::optional<int32_t>(currency->CurrentCurrency()) : std::nullopt;
    platform::Ref<CurrencyPopup> self(this);
    platform::rx::EveryUpdate(GetWorld())
        .Subscribe([self](const int64_t&) {
            if (CurrencyPopup* popup = self.Get()) popup->Poll();
        })
        .AddTo(*this);
}

void CurrencyPopup::Poll() {
    const auto* wallet = currency.Get();
    if (!wallet) return;
    const int32_t now = wallet->CurrentCurrency();
    if (seen_ && *seen_ == now) return;
    seen_ = now;
    UpdateCoinText();
}

void CurrencyPopup::UpdateCoinText() {
    auto* label = coinText.Get();
    const auto* wallet = currency.Get();
    if (!label || !wallet) return;
    label->SetText(std::to_string(wallet->CurrentCurrency()));
    // Counts writes, not calls: a call without a label or wallet has returned above.
    ++refreshCount_;
}

}  // namespace GameAssets::Scripts::UI
