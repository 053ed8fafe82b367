#pragma once
// Internal to platform/physics: Bullet's dispatcher, sparing the narrowphase of trigger pairs that rest.
#include <btBulletCollisionCommon.h>

#include <cstdint>

#include "platform/physics/detail/IslandPasses.h"

namespace platform::detail {

/// The island dispatcher, except that a pair of two box-shaped collision objects of ours, one a trigger,
/// keeps its contact manifold as it is while neither object has been moved since the narrowphase last left that
/// manifold unchanged. Bullet's own pair cache, algorithms and manifolds stay exactly as they would be, so the
/// solver sees the same manifolds in the same order; only the repeated box-box test of a resting pair is skipped.
class RestingPairDispatcher final : public IslandDispatcher {
public:
    explicit RestingPairDispatcher(btCollisionConfiguration* configuration);

    /// Narrowphase runs skipped so far because the pair rested.
    [[nodiscard]] uint64_t SkippedPairs() const { return skipped_; }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    /// True when `pair` is of the kind whose manifold depends on the two poses only.
    static bool MayRest(const btCollisionObject& o0, const btCollisionObject& o1);

    btManifoldArray manifolds_;  ///< scratch for the pair's manifold, reused
    btManifoldPoint before_[4];  ///< the manifold's points before the narrowphase ran
    uint64_t skipped_ = 0;
};

}  // namespace platform::detail
