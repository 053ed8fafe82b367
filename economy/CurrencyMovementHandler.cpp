/*
 * Prepares a fixed pool of hidden coin copies and shows them in bursts. Awake seeds the private
 * generator, records a fallback target position and fills the queue; AddCoins and AddCoinsAtOrigin
 * both go through Animate, which takes coins from its front. The copies are children of this
 * object, which is how AnimatedCoin finds the handler in its Start and asks it for TargetPosition
 * and DrawAnimDuration. Scatter and durations draw from the same generator, so the order of those
 * calls affects both.
 */
#include "economy/CurrencyMovementHandler.h"

#include <algorithm>

#include "platform/content/TemplateInstantiator.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/screen/Screen.h"
#include "platform/ui/RectTransform.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::CurrencyMovementHandler, "CurrencyMovementHandler") {
    type.Field("animatedCoinPrefab", &CurrencyMovementHandler::animatedCoinPrefab).Required();
    type.Field("target", &CurrencyMovementHandler::target);
    type.Field("burstOrigin", &CurrencyMovementHandler::burstOrigin);
    type.Field("maxCoins", &CurrencyMovementHandler::maxCoins);
    type.Field("spread", &CurrencyMovementHandler::spread);
    type.Field("minAnimDuration", &CurrencyMovementHandler::minAnimDuration);
    type.Field("maxAnimDuration", &CurrencyMovementHandler::maxAnimDuration);
    type.Operation("AddCoins", &CurrencyMovementHandler::AddCoins);
    type.Operation("AddCoinsAtOrigin", &CurrencyMovementHandler::AddCoinsAtOrigin);
}

namespace GameAssets::Scripts::UI {
namespace {

// Each step depends on the hash so far, so the order of the mixed values matters as well as the
// values.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

platform::Ref<CurrencyMovementHandler> CurrencyMovementHandler::Instance;

void CurrencyMovementHandler::Awake() {
    Instance = this;
    // Own generator: the world's seed and the burst's name. The world's generator is only read.
    uint64_t h = Mix(0xC014B0257ull, GetWorld().Rng().CurrentSeed());
    // The cast keeps non-ASCII bytes from hashing differently where plain char is signed.
    for (char c : Owner().Name()) h = Mix(h, static_cast<unsigned char>(c));
    random_.Seed(h);
    if (const platform::SceneObject* t = target.Get()) targetPosition = t->Position();
    PrepareCoins();
}

platform::Vec3 CurrencyMovementHandler::TargetPosition() const {
    const platform::SceneObject* t = target.Get();
    const auto* targetRect = t ? t->GetComponent<platform::RectTransform>() : nullptr;
    const auto* ownRect = Owner().GetComponent<platform::RectTransform>();
    // Without both rectangles there is no shared screen space to measure in, so the position saved
    // in Awake is used.
    if (!targetRect || !ownRect) return targetPosition;
    const platform::Screen& screen = platform::Screen::Of(GetWorld());
    const platform::ScreenRect to = targetRect->ScreenRectOn(screen);
    const platform::ScreenRect from = ownRect->ScreenRectOn(screen);
    const float scale = ownRect->CanvasScale(screen);
    // Written as a negation so that a NaN scale is rejected along with zero and negative ones.
    if (!(scale > 0)) return targetPosition;
    // Centre-to-centre offset in screen units divided by the canvas scale: centres at x 1200 and
    // 640 with scale 2 give 280.
    return {(to.x + to.width / 2 - from.x - from.width / 2) / scale,
            (to.y + to.height / 2 - from.y - from.height / 2) / scale, targetPosition.z};
}

float CurrencyMovementHandler::DrawAnimDuration() {
    return random_.Range(std::min(minAnimDuration, maxAnimDuration), std::max(minAnimDuration, maxAnimDuration));
}

void CurrencyMovementHandler::PrepareCoins() {
    const platform::SceneObject* prefab = animatedCoinPrefab.Get();
    // With no template the queue stays empty and later bursts show nothing.
    if (!prefab) return;
    for (int i = 0; i < maxCoins; ++i) {
        const platform::Vec3 placement = prefab->Position();
        platform::SceneObject& copy = platform::content::Instantiate(GetWorld(), *prefab, &Owner());
        // Puts the copy at the template's own position after it has been parented to this object.
        copy.SetPosition(placement);
        copy.SetActive(false);
        coinsQueue.emplace_back(&copy);
    }
}

void CurrencyMovementHandler::AddCoins(platform::Vec3 collectedCoinPosition, int amount) {
    Animate(collectedCoinPosition, amount);
}

void CurrencyMovementHandler::AddCoinsAtOrigin(int amount) {
    const platform::SceneObject* origin = burstOrigin.Get();
    // Falls back to this object's own position when no origin is set or it no longer resolves.
    Animate(origin ? origin->Position() : Owner().Position(), amount);
}

void CurrencyMovementHandler::Animate(platform::Vec3 collectedCoinPosition, int amount) {
    for (int i = 0; i < amount; ++i) {
        // The queue is not refilled, so once it is empty the remaining passes do nothing; with 3
        // coins left, an amount of 5 shows at most 3.
        if (coinsQueue.empty()) continue;
        platform::Ref<platform::SceneObject> coin = coinsQueue.front();
        coinsQueue.pop_front();
        platform::SceneObject* shown = coin.Get();
        if (!shown) continue;  // destroyed by someone else: it still counts as used
        shown->SetActive(true);
        // Drawn only for a coin that is really shown, so skipped ones do not advance the
        // generator.
        const float r = random_.Range(-spread, spread);
        // Set after activation, which works because AnimatedCoin reads its starting point in Start
        // and not when enabled.
        shown->SetPosition({collectedCoinPosition.x + r, collectedCoinPosition.y, collectedCoinPosition.z});
    }
}

}  // namespace GameAssets::Scripts::UI
