/*
 * Drives a coin counter over a real wallet and checks when its label text changes. The store holds
 * 75 before the wallet exists, the popup is wired up while its object is inactive, and activation
 * then writes the first text. After that the tests change the wallet and step single frames,
 * because the popup compares balances on frames.
 */
#include "economy/CurrencyPopup.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"
#include "platform/settings/MemorySettingsStore.h"

using Framework::Game::Currency::Currency;
using GameAssets::Scripts::UI::CurrencyPopup;

namespace {

// A counter over a wallet that starts from a saved balance of 75.
struct CounterRig {
    CounterRig() {
        platform::SceneObject& root = world.CreateObject("Counter");
        // Stays inactive until both fields are set, so the popup wakes with its wallet and label
        // in place.
        root.SetActive(false);
        label = &root.AddComponent<platform::Text>();
        popup = &root.AddComponent<CurrencyPopup>();
        platform::FieldAccess fields(*popup);
        EXPECT_TRUE(fields.Set("currency", &wallet).Ok());
        EXPECT_TRUE(fields.Set("coinText", label).Ok());
        root.SetActive(true);
    }
    void Frame() { world.Frame(1.0f / 60.0f); }
    static platform::MemorySettingsStore Saved(int32_t balance) {
        platform::MemorySettingsStore saved;
        saved.SetInt("currency", balance);
        return saved;
    }

    platform::World world;
    // Filled and registered before the wallet member below is created, so the wallet finds the 75
    // when it loads.
    platform::MemorySettingsStore store = Saved(75);
    platform::ServiceRegistration storeService = world.RegisterService<platform::SettingsStore>(store);
    Currency& wallet = world.Assets().Create<Currency>("Currency");
    platform::Text* label = nullptr;
    CurrencyPopup* popup = nullptr;
};

}  // namespace

TEST(CurrencyPopupTest, ShowsTheSavedBalanceAtWakeAndFollowsChangesWithinAFrame) {
    CounterRig rig;
    EXPECT_EQ(rig.label->GetText(), "75");
    rig.wallet.SetCurrency(250);
    EXPECT_EQ(rig.label->GetText(), "75") << "the counter polls; it does not listen to the wallet";
    rig.Frame();
    EXPECT_EQ(rig.label->GetText(), "250");
    // 250 - 300 = -50: neither the wallet nor the label stops at zero.
    rig.wallet.AddCurrency(-300);
    rig.Frame();
    EXPECT_EQ(rig.label->GetText(), "-50");
}

TEST(CurrencyPopupTest, RewritesOnlyOnFramesWhereTheBalanceDiffersFromTheLastCheck) {
    struct Step {
        int32_t setTo;
        bool undoInFrame;
        int refreshesAfter;
    };
    CounterRig rig;
    const int atWake = rig.popup->RefreshCount();
    ASSERT_EQ(atWake, 1);
    rig.Frame();
    EXPECT_EQ(rig.popup->RefreshCount(), atWake) << "an unchanged balance writes nothing";
    // refreshesAfter includes the write at wake. Setting 90 and returning to 75 before the frame
    // leaves the count at 1; keeping 90 makes it 2, repeating 90 keeps 2, and 5 makes it 3.
    const std::vector<Step> steps = {{75, false, 1}, {90, true, 1}, {90, false, 2}, {90, false, 2}, {5, false, 3}};
    for (const Step& s : steps) {
        rig.wallet.SetCurrency(s.setTo);
        if (s.undoInFrame) rig.wallet.SetCurrency(75);
        rig.Frame();
        EXPECT_EQ(rig.popup->RefreshCount(), atWake + s.refreshesAfter - 1) << "after setting " << s.setTo;
    }
    EXPECT_EQ(rig.label->GetText(), "5");
}

TEST(CurrencyPopupTest, ShowingCoinsNeverChangesTheWallet) {
    CounterRig rig;
    for (int i = 0; i < 5; ++i) rig.Frame();
    // Called by hand because idle frames write no text.
    rig.popup->UpdateCoinText();
    EXPECT_EQ(rig.wallet.CurrentCurrency(), 75);
    EXPECT_EQ(rig.store.GetInt("currency", 0), 75);
}
