// The shipped coins, sound and vibration wiring, run in the real Game and Level1 scenes on the windowed host's
// services (settings store, scene manager, UI presses) without a window: what a player sees and keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "economy/PlaySound.h"
#include "host/GameHost.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/FindComponents.h"
#include "platform/core/Scene.h"
#include "platform/haptics/RecordingHapticService.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/UiScene.h"
#include "race/GameManager.h"
#include "racers/Player.h"
#include "racers/autopilot/Autopilot.h"

namespace {

namespace fs = std::filesystem;

// One run of the game on a settings file that outlives it, so a second run sees what the first one kept.
struct GameRun {
    // A load error is recorded as a failure without ending the constructor, so the test body still
    // runs after a bad load. Two frames then run before the test looks at anything.
    explicit GameRun(const std::string& settingsFile, bool hearing = false) : game(Options(settingsFile, hearing)) {
        const platform::Status load = game.LoadLevel(1);
        for (const auto& e : load.Errors()) ADD_FAILURE() << e.ToString();
        Frames(2);
    }
    /// `hearing`: the sound goes to a recorder (see Heard) instead of nowhere.
    static GameHost::Options Options(const std::string& settingsFile, bool hearing) {
        GameHost::Options o;
        o.mode = GameHost::Mode::Windowed;
        o.contentDir = RACER_CONTENT_DIR;
        o.settingsPath = settingsFile;
        // Without `hearing` the audio output stays unset and Heard has no recorder to read.
        if (hearing)
            o.audioOutput = [](platform::World& world) { return std::make_unique<platform::AudioRecorder>(world); };
        return o;
    }
    // Every frame is a fixed 1/60 s step, so frame counts in the tests are simulated time: 60
    // frames make one second, however long they take to run.
    void Frames(int n) { game.GetWorld().RunFrames(n, 1.0f / 60.0f); }
    // The press is held for two frames and two more run after the release, so the UI has handled
    // both by the time this returns. Each tap therefore moves the game on by four frames.
    void Tap(platform::Vec2 at) {
        game.Touch().PressFinger(0, at);
        Frames(2);
        game.Touch().ReleaseFinger(0);
        Frames(2);
    }
    // The UI is collected afresh on each call, so Shows and Drawn describe the current frame and
    // not an earlier one.
    [[nodiscard]] std::vector<platform::UiDrawItem> Items() {
        return platform::CollectUiScene(game.GetWorld(), screen);
    }
    // Matches the whole text of one item, not a part of it: a label "+50" would satisfy neither
    // "+" nor "50".
    [[nodiscard]] bool Shows(const std::string& text) {
        auto items = Items();
        return std::any_of(items.begin(), items.end(),
                           [&](const auto& i) { return i.kind == platform::UiDrawItem::Kind::Text && i.text == text; });
    }
    // Counts every draw item with this texture, including ones that belong to the permanent UI,
    // which callers have to subtract.
    [[nodiscard]] int Drawn(const std::string& texture) {
        auto items = Items();
        return static_cast<int>(
            std::count_if(items.begin(), items.end(), [&](const auto& i) { return i.texture == texture; }));
    }
    template <typename T>
    T* Asset(const char* path) {
        // Load errors are dropped here, so a wrong path shows up only through the returned
        // pointer.
        platform::content::ContentErrors errors;
        return game.Loader().LoadAsset<T>(path, errors);
    }
    [[nodiscard]] const std::vector<platform::HapticType>& Felt() {
        // The cast is unchecked and holds only while the host's haptic service is the recording
        // one. The result is a reference into that service, so it must not outlive `game`.
        return static_cast<platform::RecordingHapticService&>(game.Haptics()).Played();
    }
    /// How many plays of the clip at `path` the recorder heard.
    [[nodiscard]] int Heard(const char* path) {
        const auto* recorder = dynamic_cast<platform::AudioRecorder*>(game.Audio());
        const auto* clip = Asset<platform::AudioClip>(path);
        // A missing recorder or clip gives -1, which can't equal a real count, so a comparison
        // with zero plays fails instead of passing by accident.
        if (!recorder || !clip) return -1;
        return static_cast<int>(std::count_if(recorder->Plays().begin(), recorder->Plays().end(),
                                              [&](const auto& p) { return p.clip == clip->Name(); }));
    }
    [[nodiscard]] bool Started() { return Asset<ZentroGame::GameManager>("race/GameManager")->IsGameStarted(); }

    GameHost game;
    // The UI is laid out against this default screen, not the host's own; the tap positions below
    // count on it matching 720 x 1280.
    platform::Screen screen;
};

// Where the start screen's controls sit on the 720 x 1280 screen (pixels from the bottom-left).
// The gear sits 70 x 62 pixels in from the top-left corner.
constexpr platform::Vec2 kGear{70, 1280 - 62};
// The rows are placed on a panel 600 pixels high, centred at 52% of the screen height. Its bottom
// edge is at 0.52 * 1280 - 300 = 365.6, so this row, 71% of the way up, is at 365.6 + 426 = 791.6.
constexpr platform::Vec2 kSoundRow{360, 0.52f * 1280 - 300 + 0.71f * 600};
// 365.6 + 0.53 * 600 = 683.6.
constexpr platform::Vec2 kVibrationRow{360, 0.52f * 1280 - 300 + 0.53f * 600};
// 365.6 + 0.35 * 600 = 575.6.
constexpr platform::Vec2 kResetTutorials{360, 0.52f * 1280 - 300 + 0.35f * 600};
// 365.6 + 0.13 * 600 = 443.6.
constexpr platform::Vec2 kDone{360, 0.52f * 1280 - 300 + 0.13f * 600};

class CoinsAndSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the tests of one run apart, and clearing the folder first keeps a
        // balance or switch left by an aborted run from leaking into this one.
        dir = fs::temp_directory_path() /
              ("racer-coins-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "settings.db").string();
    }
    // The test body's GameRun objects are destroyed before this runs, so no game still uses the
    // settings file when its folder goes.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

// True when the component's source exists and is muted.
[[nodiscard]] bool Muted(const PlaySound& sound) {
    const platform::AudioSource* source = sound.Source();
    return source != nullptr && source->Mute();
}

}  // namespace

TEST_F(CoinsAndSettingsTest, ARaceResultPaysItsAuthoredCoinsIntoTheStoreAndTheNextRunStartsWithThem) {
    struct Case {
        bool win;
        int paid;
        const char* headline;
    };
    int balance = 0;
    // Each pass is a separate run on the same file, so the balance must carry over: 0, then 50
    // after the win, 60 after the loss, and 110 after the second win.
    for (const Case& c : {Case{true, 50, "You win!"}, Case{false, 10, "You lose"}, Case{true, 50, "You win!"}}) {
        SCOPED_TRACE(c.headline);
        GameRun run(file);
        EXPECT_TRUE(run.Shows(std::to_string(balance))) << "the start screen's counter shows the saved balance";
        // This spot lies clear of the start screen's controls, so the tap starts the race.
        run.Tap({360, 500});
        ASSERT_TRUE(run.Started());
        auto* manager = run.Asset<ZentroGame::GameManager>("race/GameManager");
        if (c.win) manager->WinGame();
        else manager->LoseGame();
        balance += c.paid;
        // 100 frames are about 1.67 s, enough for the result screen, which waits 1.5 s after a
        // win.
        run.Frames(100);
        // The default of -1 is no possible balance, so a key that was never written fails the
        // check.
        EXPECT_EQ(run.game.Settings()->GetInt("currency", -1), balance);
        ASSERT_TRUE(run.Shows(c.headline));
        EXPECT_TRUE(run.Shows("+"));
        EXPECT_TRUE(run.Shows(std::to_string(c.paid))) << "the screen names what this race paid";
        EXPECT_TRUE(run.Shows(std::to_string(balance))) << "and the counter the new balance";
        // Other vibrations, such as the one at the race start, may be in the list too, so the test
        // looks for the result's own type anywhere in it.
        const auto& felt = run.Felt();
        EXPECT_NE(
            std::find(felt.begin(), felt.end(), c.win ? platform::HapticType::Success : platform::HapticType::Failure),
            felt.end());
    }
}

TEST_F(CoinsAndSettingsTest, TheWinScreenBurstsCoinsThatFlyToTheCounterAndAreGone) {
    GameRun run(file);
    run.Tap({360, 500});
    run.Asset<ZentroGame::GameManager>("race/GameManager")->WinGame();
    run.Frames(92);  // the win screen shows 1.5 s after the win
    // The coin counter draws the same texture once itself, so that icon is taken off to leave the
    // flying coins.
    const int counterIcons = 1;
    int most = 0;
    // The number of coins in view can change from frame to frame, so the peak over half a second
    // is kept instead of one sample.
    for (int i = 0; i < 30; ++i) {
        run.Frames(1);
        most = std::max(most, run.Drawn("ui/coin") - counterIcons);
    }
    EXPECT_GE(most, 10) << "a burst of coins shows over the win screen";
    run.Frames(120);
    EXPECT_EQ(run.Drawn("ui/coin"), counterIcons) << "every coin has reached the counter";
}

TEST_F(CoinsAndSettingsTest,
       TheSettingsPanelSwitchesSoundAndVibrationWithoutStartingTheRaceAndTheChoiceSurvivesARestart) {
    {
        // The inner scope ends this run before `again` opens the same settings file, which makes
        // the second one a true restart.
        GameRun run(file);
        EXPECT_FALSE(run.Shows("Sound: on")) << "the panel waits for the gear";
        run.Tap(kGear);
        EXPECT_FALSE(run.Started()) << "a press on the gear is not a race start";
        ASSERT_TRUE(run.Shows("Sound: on"));
        ASSERT_TRUE(run.Shows("Vibration: on"));
        run.Tap(kSoundRow);
        run.Tap(kVibrationRow);
        EXPECT_TRUE(run.Shows("Sound: off"));
        EXPECT_TRUE(run.Shows("Vibration: off"));
        EXPECT_FALSE(run.Started());
        run.Tap(kDone);
        EXPECT_FALSE(run.Shows("Sound: off"));
        EXPECT_FALSE(run.Started());
        // Both switches are off at this point and the store holds 1 under both keys, so here 1
        // goes with off, whatever the key names suggest. The default of -1 would reveal a key that
        // was not written.
        EXPECT_EQ(run.game.Settings()->GetInt("sound-enabled", -1), 1);
        EXPECT_EQ(run.game.Settings()->GetInt("vibrate-enabled", -1), 1);
    }
    GameRun again(file);
    again.Tap(kGear);
    EXPECT_TRUE(again.Shows("Sound: off"));
    EXPECT_TRUE(again.Shows("Vibration: off"));
    // The panel's label could be right while the sound still played, so the component that plays
    // the effects is checked as well.
    const auto* feedback = again.game.GetWorld().FindScene("Game")->Find("Feedback")->GetComponent<PlaySound>();
    ASSERT_NE(feedback, nullptr);
    EXPECT_TRUE(Muted(*feedback)) << "the sound effects wake muted";
    again.Tap(kDone);
    again.Tap({360, 500});
    ASSERT_TRUE(again.Started());
    again.Asset<ZentroGame::GameManager>("race/GameManager")->WinGame();
    // With vibration on, the race start and the win would each have left an entry, so an empty
    // list covers both.
    EXPECT_TRUE(again.Felt().empty()) << "no vibration once it is switched off";
    again.Tap(kGear);  // the race is over: the gear is gone with the start screen
    again.Frames(2);
    EXPECT_FALSE(again.Shows("Sound: off"));
}

TEST_F(CoinsAndSettingsTest, TheSteeringTutorialShowsOnTheFirstRaceOnlyUntilTheTutorialsAreReset) {
    struct Visit {
        bool resetFirst;
        bool shows;
    };
    // The first visit shows the tutorial and stores that it was seen, so the second doesn't. The
    // reset before the third brings it back once, and the fourth is silent again.
    const std::vector<Visit> visits = {{false, true}, {false, false}, {true, true}, {false, false}};
    for (const Visit& v : visits) {
        GameRun run(file);
        if (v.resetFirst) {
            run.Tap(kGear);
            run.Tap(kResetTutorials);
            EXPECT_TRUE(run.Shows("ok")) << "the panel confirms the reset";
            run.Tap(kDone);
        }
        EXPECT_FALSE(run.Shows("Drag sideways to steer")) << "nothing before the race starts";
        run.Tap({360, 500});
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Shows("Drag sideways to steer"), v.shows);
        // Four simulated seconds, by which time the overlay must have left by itself.
        run.Frames(4 * 60);
        EXPECT_FALSE(run.Shows("Drag sideways to steer")) << "the overlay leaves after its seconds";
        // The flag is set after every visit, also after one that began with a reset, because the
        // race that follows sets it again.
        EXPECT_EQ(run.game.Settings()->GetInt("tutorial_steer", 0), 1);
    }
}

TEST_F(CoinsAndSettingsTest, EveryPickupOfTheFirstLevelPlaysThePickupSoundAndALightTap) {
    GameRun run(file, true);
    run.Tap({360, 500});
    ASSERT_TRUE(run.Started());
    Player* player = platform::FindComponent<Player>(run.game.GetWorld());
    ASSERT_NE(player, nullptr);
    // Declared before the subscription whose callback holds a reference to it, so it is still
    // alive when that subscription is destroyed.
    int pickups = 0;
    auto counting = player->Reactions().Subscribe([&pickups](const PlayerReactionEvent& e) {
        if (IsPickup(e.reaction)) ++pickups;
    });
    const auto pilot = Autopilot::Install(run.game.GetWorld(), 1.0f, 1);
    auto* manager = run.Asset<ZentroGame::GameManager>("race/GameManager");
    // The end is looked for once per simulated second, so up to 59 frames may run past it. After
    // 90 seconds the loop gives up, and the assertion below tells a timeout from a finished race.
    for (int second = 0; second < 90 && !manager->IsGameEnded(); ++second) run.Frames(60);
    ASSERT_TRUE(manager->IsGameEnded());
    EXPECT_GE(pickups, 2) << "the first level's racer takes at least a tire and a car body";
    // The player's events and the audio recorder count independently, so a missed or doubled sound
    // breaks the match.
    EXPECT_EQ(run.Heard("audio/Pickup"), pickups);
    const auto& felt = run.Felt();
    // The race start taps lightly too.
    EXPECT_EQ(std::count(felt.begin(), felt.end(), platform::HapticType::LightImpact), pickups + 1);
}
