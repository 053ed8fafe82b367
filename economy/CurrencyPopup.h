#pragma once
#include <cstdint>
#include <optional>

#include "economy/Currency.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace GameAssets::Scripts::UI {

/// The coin counter: shows the wallet's balance from wake on and polls it once per frame, so it follows every
/// change, also those made without an event. It never changes the balance.
class CurrencyPopup final : public platform::Component {
    RACER_OBJECT(CurrencyPopup, platform::Component)

public:
    void Awake() override;
    /// Writes the balance into the coin text.
    void UpdateCoinText();
    /// How many times the text was written since wake.
    [[nodiscard]] int RefreshCount() const { return refreshCount_; }

private:
    void Poll();

    platform::Ref<Framework::Game::Currency::Currency> currency;
    platform::Ref<platform::Text> coinText;
    std::optional<int32_t> seen_;
    int refreshCount_ = 0;
};

}  // namespace GameAssets::Scripts::UI
