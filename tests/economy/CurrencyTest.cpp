/*
 * Checks the wallet's arithmetic, the order of its announcements and writes, and what happens when
 * a listener changes it in the middle of an announcement. The store and the event listeners append
 * to one list of strings, so a single comparison fixes both the content and the sequence of
 * effects. An add raises the applied amount while the old balance is still held, then raises the
 * new balance, then writes it. A set skips the first step, and a reset raises its own event after
 * the write.
 */
#include "economy/Currency.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/TypedGameEvents.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"
#include "platform/settings/MemorySettingsStore.h"

using Framework::Game::Currency::Currency;
using ZentroFramework::Events::GameEvent;
using ZentroFramework::Events::IntGameEvent;

namespace {

// A settings store that writes into the same journal as the wallet's events, so tests see their order.
class JournalStore final : public platform::SettingsStore {
public:
    explicit JournalStore(std::vector<std::string>& journal) : journal_(journal) {}
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
        return inner_.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int32_t value) override {
        journal_.push_back("write " + std::string(key) + "=" + std::to_string(value));
        inner_.SetInt(key, value);
    }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    // Goes straight to the inner store, so a balance placed before the test leaves no write entry
    // in the journal.
    void Seed(std::string_view key, int32_t value) { inner_.SetInt(key, value); }

private:
    std::vector<std::string>& journal_;
    platform::MemorySettingsStore inner_;
};

// A world with a settings store that may already hold a balance, and a wallet enabled on it whose three events
// are journalled together with the store's writes.
struct Rig {
    explicit Rig(std::optional<int32_t> saved = std::nullopt, float multiplier = 1.0f) {
        // Seeding has to come before the wallet is created, since the wallet loads its balance at
        // that point.
        if (saved) store.Seed("currency", *saved);
        wallet = &world.Assets().Create<Currency>("Currency");
        platform::FieldAccess fields(*wallet);
        EXPECT_TRUE(fields.Set("onCurrencyChanged", &changed).Ok());
        EXPECT_TRUE(fields.Set("onCurrencyChangedBy", &changedBy).Ok());
        EXPECT_TRUE(fields.Set("onCurrencyReset", &reset).Ok());
        wallet->SetMultiplier(multiplier);
        // The listeners also record the balance held at the moment of the call, which shows
        // whether a raise came before or after the balance moved.
        changedBy.AddListener(IntGameEvent::TypedAction([this](const int32_t& v) {
            journal.push_back("changedBy " + std::to_string(v) + " holding " +
                              std::to_string(wallet->CurrentCurrency()));
        }));
        changed.AddListener(IntGameEvent::TypedAction([this](const int32_t& v) {
            journal.push_back("changed " + std::to_string(v) + " holding " + std::to_string(wallet->CurrentCurrency()));
        }));
        reset.AddListener(GameEvent::Action([this] { journal.push_back("reset"); }));
    }

    // Declared before the store, which keeps a reference to it; members are destroyed in reverse
    // order, so the journal outlives the store.
    std::vector<std::string> journal;
    platform::World world;
    JournalStore store{journal};
    // Declared after the world and the store, so the registration ends before either of them is
    // destroyed.
    platform::ServiceRegistration storeService = world.RegisterService<platform::SettingsStore>(store);
    IntGameEvent& changed = world.Assets().Create<IntGameEvent>("onCurrencyChanged");
    IntGameEvent& changedBy = world.Assets().Create<IntGameEvent>("onCurrencyChangedBy");
    GameEvent& reset = world.Assets().Create<GameEvent>("onCurrencyReset");
    Currency* wallet = nullptr;
};

}  // namespace

TEST(CurrencyTest, LoadsTheSavedBalanceSilentlyWhenEnabled) {
    struct Case {
        std::optional<int32_t> saved;
        int32_t balance;
    };
    // Without a saved value the balance is 0 and the key stays absent, so loading does not create
    // it. A negative balance loads unchanged.
    for (const Case& c : std::vector<Case>{{std::nullopt, 0}, {250, 250}, {-7, -7}}) {
        Rig rig(c.saved);
        EXPECT_EQ(rig.wallet->CurrentCurrency(), c.balance);
        EXPECT_TRUE(rig.journal.empty()) << "nothing is raised or written at start";
        EXPECT_EQ(rig.store.HasKey("currency"), c.saved.has_value());
    }
}

TEST(CurrencyTest, AddCurrencyTruncatesTheProductTowardZeroAndAnnouncesInOrder) {
    struct Case {
        float multiplier;
        int32_t start;
        int32_t amount;
        int32_t applied;
    };
    // The product is cut toward zero, not rounded: 1.5 x 3 = 4.5 applies 4, 1.5 x -3 = -4.5
    // applies -4, and 0.5 x 1 applies 0. An applied amount of 0 is still announced and written.
    const std::vector<Case> cases = {
        {1.0f, 0, 50, 50}, {1.5f, 10, 3, 4},    {1.5f, 10, -3, -4}, {0.5f, 10, 1, 0},
        {1.0f, 10, 0, 0},  {1.0f, 5, -20, -20}, {2.0f, 0, -3, -6},  {0.999f, 0, 1000, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " x " << c.amount);
        Rig rig(c.start, c.multiplier);
        Currency& wallet = *rig.wallet;
        wallet.AddCurrency(c.amount);
        const int32_t balance = c.start + c.applied;
        EXPECT_EQ(wallet.CurrentCurrency(), balance);
        // The default of 12345 matches no case's balance, so a missing write cannot pass as a
        // correct one.
        EXPECT_EQ(rig.store.GetInt("currency", 12345), balance) << "a negative balance is stored as it is";
        // For 1.5 x 3 on a balance of 10 this reads: changedBy 4 holding 10, changed 14 holding
        // 14, write 14.
        const std::vector<std::string> expected = {
            "changedBy " + std::to_string(c.applied) + " holding " + std::to_string(c.start),
            "changed " + std::to_string(balance) + " holding " + std::to_string(balance),
            "write currency=" + std::to_string(balance)};
        EXPECT_EQ(rig.journal, expected);
    }
}

TEST(CurrencyTest, SetResetAndReannounceFollowTheirOrder) {
    struct Case {
        const char* name;
        void (*run)(Currency&);
        std::vector<std::string> expected;
        int32_t balance;
    };
    // Each case starts from a saved 40. Setting 40 again is still announced and written, while
    // re-announcing raises the balance without a write.
    const std::vector<Case> cases = {
        {"set to the same value",
         [](Currency& w) { w.SetCurrency(40); },
         {"changed 40 holding 40", "write currency=40"},
         40},
        {"set", [](Currency& w) { w.SetCurrency(-3); }, {"changed -3 holding -3", "write currency=-3"}, -3},
        {"reset", [](Currency& w) { w.ResetCurrency(); }, {"changed 0 holding 0", "write currency=0", "reset"}, 0},
        {"re-announce", [](Currency& w) { w.RaiseCurrencyEvent(); }, {"changed 40 holding 40"}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(40);
        c.run(*rig.wallet);
        EXPECT_EQ(rig.journal, c.expected);
        EXPECT_EQ(rig.wallet->CurrentCurrency(), c.balance);
        EXPECT_EQ(rig.store.GetInt("currency", 0), c.name == std::string("re-announce") ? 40 : c.balance);
    }
}

TEST(CurrencyTest, AListenerThatChangesTheBalanceDuringTheAnnouncementIsNotOverwritten) {
    Rig rig(100);
    Currency& wallet = *rig.wallet;
    bool once = false;
    rig.changedBy.AddListener(IntGameEvent::TypedAction([&](const int32_t&) {
        if (once) return;
        once = true;
        // Runs after AddCurrency has raised the amount but before it has added it. The 5 then
        // lands on the new 1000 and gives 1005; a balance remembered from before the raise would
        // give 105 and lose this change.
        wallet.SetCurrency(1000);
    }));
    wallet.AddCurrency(5);
    EXPECT_EQ(wallet.CurrentCurrency(), 1005);
    EXPECT_EQ(rig.store.GetInt("currency", 0), 1005);
}

TEST(CurrencyTest, AListenerOfTheNewBalanceChangesWhatIsStored) {
    Rig rig(0);
    Currency& wallet = *rig.wallet;
    bool once = false;
    rig.changed.AddListener(IntGameEvent::TypedAction([&](const int32_t&) {
        // The SetCurrency below raises the same event and so calls this listener again; without
        // the flag it would recurse without end.
        if (once) return;
        once = true;
        wallet.SetCurrency(7);
    }));
    // The listener's nested call stores 7 first. The outer call then writes the current balance, 7
    // again, and not its own argument 3.
    wallet.SetCurrency(3);
    EXPECT_EQ(rig.store.GetInt("currency", 0), 7) << "the write reads the balance held after the raise";
}

TEST(CurrencyAmountTest, ProductsBeyondTheIntRangeSaturateInsteadOfOverflowing) {
    // Converting an out-of-range float or a NaN to an integer is undefined behaviour in C++, so
    // these results have to be chosen explicitly: 5e10 becomes the largest int, -5e10 the
    // smallest, and NaN becomes 0.
    EXPECT_EQ(Currency::AppliedAmount(1e10f, 5), INT32_MAX);
    EXPECT_EQ(Currency::AppliedAmount(-1e10f, 5), INT32_MIN);
    EXPECT_EQ(Currency::AppliedAmount(std::numeric_limits<float>::quiet_NaN(), 5), 0);
    EXPECT_EQ(Currency::AppliedAmount(1.5f, -3), -4);
}

TEST(CurrencyWithoutStoreTest, KeepsTheBalanceInMemory) {
    // No settings store is registered here, so the wallet starts at 0 and has nowhere to write. 12
    // - 2 = 10 also relies on a fresh wallet's multiplier leaving amounts unchanged.
    platform::World world;
    Currency& wallet = world.Assets().Create<Currency>("Currency");
    wallet.AddCurrency(12);
    wallet.AddCurrency(-2);
    EXPECT_EQ(wallet.CurrentCurrency(), 10);
}
