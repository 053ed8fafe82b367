#pragma once
// Internal to platform/physics: Bullet's tree broadphase, with a shallow copy of its trees to answer queries from.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace platform::detail {

/// Bullet's dbvt broadphase, whose two trees it keeps exactly as Bullet builds them, plus a balanced index of the
/// same leaves that answers every query: the pairs a moved or new proxy meets, rays and box tests.
/// Bullet grows its trees by inserting each leaf next to its nearest, so a level added along its track, or flushed
/// to the fixed tree one stage after another, makes a chain as deep as the level is long; each query walked it.
/// The answers are the same leaves, handed out in the order Bullet's own walk meets them (when that order can
/// matter: two or more pairs new at once, two or more ray or box candidates), so pairs, manifolds and races stay
/// exactly as they were. A small world is left to Bullet's own walks, which cost less than keeping the index; the
/// index starts once the trees hold a given number of leaves together, and stays.
class IndexedBroadphase final : public btDbvtBroadphase {
public:
    /// `indexFrom`: the leaves in both trees from which on the index answers the queries.
    explicit IndexedBroadphase(int indexFrom) : indexFrom_(indexFrom) {}
    ~IndexedBroadphase() override;
    IndexedBroadphase(const IndexedBroadphase&) = delete;
    IndexedBroadphase& operator=(const IndexedBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    /// Whether the index answers the queries yet.
    [[nodiscard]] bool Indexed() const { return indexed_; }
    /// Index rebuilds so far, over both trees.
    [[nodiscard]] uint64_t Rebuilds() const { return rebuilds_; }

private:
    /// A proxy's leaf in the index, and which of Bullet's trees that leaf mirrors (-1: none yet).
    struct Entry {
        btDbvtNode* node = nullptr;
        int set = -1;
        btVector3 lastMins{0, 0, 0};  ///< Bullet's bounds of the leaf when last mirrored, to see where it goes
    };
    /// The proxy's entry, made empty on first sight.
    Entry& EntryOf(const btBroadphaseProxy& proxy);
    void ForgetEntry(const btBroadphaseProxy& proxy);
    /// Builds the index from Bullet's trees once they have grown to `indexFrom_` leaves.
    void StartIndexWhenLarge();
    /// Brings the proxy's index leaf to its Bullet leaf: same tree, same bounds.
    void Mirror(btDbvtProxy& proxy);
    void Unmirror(btDbvtProxy& proxy);
    /// Mirrors each of `proxies`, in an order that keeps the index shallow however they lie.
    void MirrorAll(const std::vector<btDbvtProxy*>& proxies);
    /// Makes the scratch large enough for trees of `leaves` leaves.
    void RoomFor(int leaves);
    /// Rebuilds an index tree once enough leaves have come in since its last build.
    void KeepShallow(int set);
    /// Bullet's leaves of tree `set` whose bounds meet `volume`, into `found_`, in no particular order.
    void Overlapping(int set, const btDbvtVolume& volume, const btDbvtNode* self);
    /// Puts `found_` in the order Bullet's walk of tree `set` meets them.
    void InWalkOrder();
    /// What Bullet's collide policy does for each leaf met: offers the pair, counts it.
    void OfferPairs(btDbvtProxy& proxy, int set);

    /// Entries by proxy, open addressing with linear probing; at most half full, so that a world whose objects come
    /// and go at a steady count never grows it.
    struct Slot {
        const btBroadphaseProxy* proxy = nullptr;
        Entry entry;
    };
    std::vector<Slot> slots_;
    size_t slotsUsed_ = 0;
    [[nodiscard]] size_t SlotOf(const btBroadphaseProxy& proxy) const;
    int indexFrom_;
    bool indexed_ = false;
    btDbvt index_[2];
    int arrivals_[2] = {0, 0};            ///< leaves inserted into each index tree since its last build
    std::vector<btDbvtNode*> blanks_[2];  ///< index leaves of proxies gone, still in their trees
    uint64_t rebuilds_ = 0;
    // Scratch, reused.
    std::vector<const btDbvtNode*> found_;
    std::vector<const btDbvtNode*> stack_;
    std::vector<btDbvtProxy*> flushing_;
    std::vector<uint8_t> pathBits_;
    struct Ranked {
        const btDbvtNode* leaf;
        uint32_t first;  ///< its path in pathBits_, from the root down
        uint32_t length;
    };
    std::vector<Ranked> ranked_;
};

}  // namespace platform::detail
