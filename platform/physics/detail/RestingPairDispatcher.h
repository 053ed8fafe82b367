#pragma once
// Internal to platform/physics: Bullet's dispatcher, sparing the narrowphase of trigger pairs that rest.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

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

    /// A value of its user's kept with the manifold at `index` of the manifold list for as long as that manifold
    /// lives, 0 for a manifold made since; `manifold` is the one at `index`, which the value must have been kept for.
    [[nodiscard]] uint64_t& TagOf(int index, const btPersistentManifold* manifold) {
        Tagged& t = tags_[static_cast<size_t>(index)];
        if (t.manifold != manifold) t = {manifold, 0};
        return t.tag;
    }

    /// Manifolds with an entry for TagOf: the whole list, unless it was filled by some other way.
    [[nodiscard]] size_t TaggedCount() const { return tags_.size(); }

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    /// NearCallback's way for a pair that does not rest.
    [[gnu::noinline]] static void Dispatch(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                           const btDispatcherInfo& info);
    /// True when `pair` is of the kind whose manifold depends on the two poses only.
    static bool MayRest(const btCollisionObject& o0, const btCollisionObject& o1);

    btManifoldArray manifolds_;  ///< scratch for the pair's manifold, reused
    btManifoldPoint before_[4];  ///< the manifold's points before the narrowphase ran
    uint64_t skipped_ = 0;
    /// One entry per manifold of the list, in its order: the list's own moves are made on it too.
    struct Tagged {
        const btPersistentManifold* manifold;
        uint64_t tag;
    };
    std::vector<Tagged> tags_;
};

}  // namespace platform::detail
