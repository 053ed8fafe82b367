#pragma once
#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

namespace GameAssets::Scripts::UI {

/// The coin burst: makes `maxCoins` hidden copies of the coin template when it wakes and shows up to that many,
/// each placed once with its x scattered. A shown coin is never taken back, so over the component's life at most
/// `maxCoins` coins show. What a coin does once shown is the template's own (AnimatedCoin). Its randomness comes
/// from a generator of its own seeded from the world's seed and its object's name, never from the world's
/// generator, so a burst leaves the race's random numbers as they were.
class CurrencyMovementHandler final : public platform::Component {
    RACER_OBJECT(CurrencyMovementHandler, platform::Component)

public:
    /// The last handler to wake; never cleared.
    static platform::Ref<CurrencyMovementHandler> Instance;

    void Awake() override;
    /// Shows `amount` coins from the queue at `collectedCoinPosition` with x moved by up to `spread` either way;
    /// coins beyond the queue are skipped.
    void AddCoins(platform::Vec3 collectedCoinPosition, int amount);
    /// AddCoins at the authored `burstOrigin` object's position (the form scene wiring calls with one amount).
    void AddCoinsAtOrigin(int amount);

    /// Where coins fly, in the burst's canvas units from its centre: the middle of the target's rectangle on the
    /// screen now when both carry a RectTransform (so an edge-anchored counter is hit on any screen), else the
    /// target's position when the handler woke.
    [[nodiscard]] platform::Vec3 TargetPosition() const;
    [[nodiscard]] float MinAnimDuration() const { return minAnimDuration; }
    [[nodiscard]] float MaxAnimDuration() const { return maxAnimDuration; }
    [[nodiscard]] size_t QueuedCoins() const { return coinsQueue.size(); }
    /// A flight duration in [MinAnimDuration, MaxAnimDuration] (either order), drawn from the burst's generator.
    [[nodiscard]] float DrawAnimDuration();

private:
    void Animate(platform::Vec3 collectedCoinPosition, int amount);
    void PrepareCoins();

    platform::Ref<platform::SceneObject> animatedCoinPrefab;
    platform::Ref<platform::SceneObject> target;
    platform::Ref<platform::SceneObject> burstOrigin;
    int maxCoins = 100;
    float spread = 50.0f;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 0.9f;
    platform::Vec3 targetPosition{};
    std::deque<platform::Ref<platform::SceneObject>> coinsQueue;
    platform::Random random_;
};

}  // namespace GameAssets::Scripts::UI
