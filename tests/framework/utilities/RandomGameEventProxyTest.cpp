/*
 * Loads a scene with a proxy that answers a game event by running one of three wired callbacks
 * after a delay, and checks the choice, the timing and the end of listening. The callbacks count
 * on a probe object, each with its own index, so the probe shows which one ran and how often.
 * Raises only schedule a call, so the tests run frames before they read the probe.
 */
#include "framework/utilities/RandomGameEventProxy.h"

#include <map>

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;
using ZentroFramework::Events::GameEvent;

namespace {

// Returns two scene objects as a fragment of the object list, not a full document. The delay is
// pasted in as text and has to be a valid JSON number.
std::string ProxyScene(const std::string& delay, bool raiseOnce) {
    return R"({"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe"}]},
        {"name": "Proxy", "components": [{"type": "RandomGameEventProxy", "fields": {"delay": )" +
           delay + R"(, "raiseOnce": )" + (raiseOnce ? "true" : "false") +
           R"(, "gameEvent": {"asset": "events/onGameWon"},
            "onGameEventTriggered": [
                {"target": {"component": "probe"}, "operation": "Count", "argument": 0},
                {"target": {"component": "probe"}, "operation": "Count", "argument": 1},
                {"target": {"component": "probe"}, "operation": "Count", "argument": 2}]}}]})";
}

}  // namespace

TEST(RandomGameEventProxyTest, EachRaiseRunsExactlyOneCallbackPickedEvenly) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(ProxyScene("0", false));
    auto* event = f.Asset<GameEvent>("events/onGameWon");
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    std::map<int, int> picks;
    for (int i = 0; i < 300; ++i) {
        event->Raise();
        EXPECT_TRUE(probe->counted.empty());  // the call is scheduled, not immediate
        f.world.Frame(0.016f);
        ASSERT_EQ(probe->counted.size(), 1u);
        picks[probe->counted[0]]++;
        probe->counted.clear();
    }
    ASSERT_EQ(picks.size(), 3u);
    // An even pick gives about 100 each; 71 to 129 is accepted, which leaves room for chance.
    for (const auto& [index, n] : picks) EXPECT_TRUE(n > 70 && n < 130) << index << ": " << n;
    // The choice is visible in the wired list: after a raise one entry is left switched on and the
    // other two are off.
    auto& wired = scene.Find("Proxy")->GetComponent<RandomGameEventProxy>()->OnGameEventTriggered();
    int enabled = 0;
    for (size_t i = 0; i < 3; ++i) enabled += wired.IsWiredEnabled(i) ? 1 : 0;
    EXPECT_EQ(enabled, 1);
    // The count goes down by one for each raise, so 300 raises end at -300.
    EXPECT_EQ(scene.Find("Proxy")->GetComponent<RandomGameEventProxy>()->EventRepeatCount(), -300);
}

TEST(RandomGameEventProxyTest, TwoRaisesWithinTheDelayGiveTwoDelayedCalls) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(ProxyScene("1", false));
    auto* event = f.Asset<GameEvent>("events/onGameWon");
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    // With a delay of 1 s, this call is due at 1.0 and the one raised at 0.5 is due at 1.5. The
    // checks at 0.9, 1.1 and 1.6 keep clear of those times, where rounding could decide.
    event->Raise();
    f.world.RunFrames(5, 0.1f);  // t = 0.5
    event->Raise();
    f.world.RunFrames(4, 0.1f);  // t = 0.9
    EXPECT_EQ(probe->counted.size(), 0u);
    f.world.RunFrames(2, 0.1f);  // t = 1.1
    EXPECT_EQ(probe->counted.size(), 1u);
    f.world.RunFrames(5, 0.1f);  // t = 1.6
    EXPECT_EQ(probe->counted.size(), 2u);
}

TEST(RandomGameEventProxyTest, RaiseOnceReactsToTheFirstRaiseThenGoes) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(ProxyScene("0.5", true));
    auto* event = f.Asset<GameEvent>("events/onGameWon");
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    // A Ref turns false once its object is destroyed, so it can be tested after the proxy has
    // gone.
    platform::Ref<platform::SceneObject> proxy(scene.Find("Proxy"));
    event->Raise();
    event->Raise();
    f.world.RunFrames(3, 0.1f);
    EXPECT_TRUE(proxy);
    // Raised at 0.3 s, while the first call is still waiting until 0.5 s; neither this raise nor
    // the second one may add a call.
    event->Raise();
    f.world.RunFrames(5, 0.1f);
    EXPECT_EQ(probe->counted.size(), 1u);
    EXPECT_FALSE(proxy);
    event->Raise();
    // One second is twice the delay, enough for a stray call to show.
    f.world.RunFrames(10, 0.1f);
    EXPECT_EQ(probe->counted.size(), 1u);
}

TEST(RandomGameEventProxyTest, DisabledProxyDoesNotListen) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(ProxyScene("0", false));
    auto* event = f.Asset<GameEvent>("events/onGameWon");
    scene.Find("Proxy")->SetActive(false);
    event->Raise();
    f.world.Frame(0.016f);
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->counted.empty());
    // The inactive proxy has taken its action off the event, rather than staying subscribed and
    // ignoring the raise.
    EXPECT_EQ(event->ActionCount(), 0u);
}
