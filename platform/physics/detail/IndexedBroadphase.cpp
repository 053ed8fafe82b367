#include "platform/physics/detail/IndexedBroadphase.h"

#include <algorithm>

namespace platform::detail {

namespace {

/// Below this many leaves a part of an index tree is paired bottom-up, which costs the cube of its size.
constexpr int kBottomUpLeaves = 8;
/// A moving leaf's index bounds are padded, as Bullet pads its own, so that most steps leave its place in the index
/// as it is; the padding only widens the search, whose last test is against Bullet's own bounds of the leaf.
constexpr btScalar kPadding = 0.1f;
/// How many steps of its last move a moved leaf's padding reaches ahead.
constexpr btScalar kLeadSteps = 4;
/// The furthest ahead a padding reaches, in metres: a teleport is no way to go.
constexpr btScalar kLongestLead = 4;
/// An index tree is rebuilt once a quarter of its leaves, and at least this many, came in since its last build.
constexpr int kFewArrivals = 16;

/// Holds Bullet's pair search back for one call: the trees change as Bullet changes them, and the index is asked.
class WithoutBulletsSearch {
public:
    explicit WithoutBulletsSearch(btDbvtBroadphase& broadphase)
        : broadphase_(broadphase), deferred_(broadphase.m_deferedcollide) {
        broadphase_.m_deferedcollide = true;
    }
    ~WithoutBulletsSearch() { broadphase_.m_deferedcollide = deferred_; }
    WithoutBulletsSearch(const WithoutBulletsSearch&) = delete;
    WithoutBulletsSearch& operator=(const WithoutBulletsSearch&) = delete;
    /// Whether Bullet would have searched: it defers its pair search to the next collide when told to.
    [[nodiscard]] bool WouldSearch() const { return !deferred_; }

private:
    btDbvtBroadphase& broadphase_;
    bool deferred_;
};

}  // namespace

IndexedBroadphase::~IndexedBroadphase() = default;

size_t IndexedBroadphase::SlotOf(const btBroadphaseProxy& proxy) const {
    // The product's high half mixes every bit of the address.
    const uint64_t key = reinterpret_cast<uintptr_t>(&proxy);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

IndexedBroadphase::Entry& IndexedBroadphase::EntryOf(const btBroadphaseProxy& proxy) {
    if (2 * (slotsUsed_ + 1) > slots_.size()) {
        // Grow and enter the proxies again (rare: only a world that holds more objects than ever before).
        std::vector<Slot> old(std::max<size_t>(256, 2 * slots_.size()));
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.proxy) continue;
            size_t i = SlotOf(*slot.proxy);
            while (slots_[i].proxy) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }
    const size_t mask = slots_.size() - 1;
    size_t i = SlotOf(proxy);
    while (slots_[i].proxy && slots_[i].proxy != &proxy) i = (i + 1) & mask;
    if (!slots_[i].proxy) {
        slots_[i] = Slot{&proxy, Entry{}};
        ++slotsUsed_;
    }
    return slots_[i].entry;
}

void IndexedBroadphase::ForgetEntry(const btBroadphaseProxy& proxy) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t i = SlotOf(proxy);
    while (slots_[i].proxy && slots_[i].proxy != &proxy) i = (i + 1) & mask;
    if (!slots_[i].proxy) return;
    // Linear probing's deletion: move later entries of the run back into the hole, so that no marker is left.
    size_t hole = i;
    for (size_t j = (i + 1) & mask; slots_[j].proxy; j = (j + 1) & mask) {
        const size_t home = SlotOf(*slots_[j].proxy);
        const bool reachable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (!reachable) continue;
        slots_[hole] = slots_[j];
        hole = j;
    }
    slots_[hole] = Slot{};
    --slotsUsed_;
}

void IndexedBroadphase::StartIndexWhenLarge() {
    if (indexed_ || m_sets[0].m_leaves + m_sets[1].m_leaves < indexFrom_) return;
    indexed_ = true;
    flushing_.clear();
    for (btDbvt& tree : m_sets) {
        if (!tree.m_root) continue;
        stack_.clear();
        stack_.push_back(tree.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* n = stack_.back();
            stack_.pop_back();
            if (n->isinternal()) {
                stack_.push_back(n->childs[0]);
                stack_.push_back(n->childs[1]);
            } else {
                flushing_.push_back(static_cast<btDbvtProxy*>(n->data));
            }
        }
    }
    MirrorAll(flushing_);
    arrivals_[0] = arrivals_[1] = 0;
    for (btDbvt& tree : index_) tree.optimizeTopDown(kBottomUpLeaves);
    ++rebuilds_;
    RoomFor(m_sets[0].m_leaves + m_sets[1].m_leaves);
}

void IndexedBroadphase::MirrorAll(const std::vector<btDbvtProxy*>& proxies) {
    // Leaves inserted one after another along a line make a chain of the tree, and each insertion walks it; in the
    // order of the bit-reversed positions they go in halves, quarters, eighths of the line, and the tree stays shallow.
    const size_t count = proxies.size();
    size_t bits = 0;
    while ((size_t{1} << bits) < count) ++bits;
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t reversed = 0;
        for (size_t b = 0; b < bits; ++b) reversed |= ((i >> b) & 1) << (bits - 1 - b);
        if (reversed < count) Mirror(*proxies[reversed]);
    }
}

void IndexedBroadphase::RoomFor(int leaves) {
    // A race's steady frames then find their scratch as large as they need: the walk order's paths run as deep as
    // Bullet's trees, which can be as deep as they have leaves. Twice that, so that a world a little larger later on
    // does not grow it again.
    const auto n = static_cast<size_t>(leaves);
    auto room = [](auto& v, size_t size) {
        if (v.capacity() < size) v.reserve(2 * size);
    };
    room(found_, 64);
    room(ranked_, 64);
    room(stack_, 256);
    room(pathBits_, 8 * n);
    room(flushing_, n);
    // Blanks are cleared out once they pass a quarter of a tree (and at least kFewArrivals).
    for (auto& blanks : blanks_) room(blanks, n / 4 + kFewArrivals + 1);
}

void IndexedBroadphase::Mirror(btDbvtProxy& proxy) {
    Entry& entry = EntryOf(proxy);
    const int set = proxy.stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET;
    const btDbvtVolume& volume = proxy.leaf->volume;
    const btVector3 step = volume.Mins() - entry.lastMins;
    entry.lastMins = volume.Mins();
    if (entry.set == set) {
        if (entry.node->volume.Contain(volume)) return;
        // Out of its padded bounds: padded again, further along the way it last went, so that it stays put a while.
        btDbvtVolume padded = volume;
        padded.Expand(btVector3(kPadding, kPadding, kPadding));
        btVector3 lead = step * kLeadSteps;
        for (int axis = 0; axis < 3; ++axis) lead[axis] = btClamped(lead[axis], -kLongestLead, kLongestLead);
        padded.SignedExpand(lead);
        index_[set].update(entry.node, padded);
        return;
    }
    if (entry.node) index_[entry.set].remove(entry.node);
    entry.node = index_[set].insert(volume, &proxy);
    entry.set = set;
    ++arrivals_[set];
}

void IndexedBroadphase::Unmirror(btDbvtProxy& proxy) {
    Entry& entry = EntryOf(proxy);
    if (entry.node) {
        // Left in its tree, blank, until the next step clears the blanks out together: a level unloaded object by
        // object does not pay for a tree update each.
        entry.node->data = nullptr;
        blanks_[entry.set].push_back(entry.node);
    }
    ForgetEntry(proxy);
}

void IndexedBroadphase::KeepShallow(int set) {
    btDbvt& tree = index_[set];
    if (blanks_[set].size() > static_cast<size_t>(std::max(kFewArrivals, tree.m_leaves / 4))) {
        for (btDbvtNode* blank : blanks_[set]) tree.remove(blank);
        blanks_[set].clear();
    }
    if (arrivals_[set] < std::max(kFewArrivals, tree.m_leaves / 4)) return;
    arrivals_[set] = 0;
    tree.optimizeTopDown(kBottomUpLeaves);
    ++rebuilds_;
    RoomFor(m_sets[0].m_leaves + m_sets[1].m_leaves);
}

void IndexedBroadphase::Overlapping(int set, const btDbvtVolume& volume, const btDbvtNode* self) {
    found_.clear();
    if (!index_[set].m_root) return;
    stack_.clear();
    stack_.push_back(index_[set].m_root);
    while (!stack_.empty()) {
        const btDbvtNode* n = stack_.back();
        stack_.pop_back();
        if (!Intersect(n->volume, volume)) continue;
        if (n->isinternal()) {
            stack_.push_back(n->childs[0]);
            stack_.push_back(n->childs[1]);
            continue;
        }
        // The index's bounds may be padded: Bullet's own decide.
        if (!n->data) continue;  // a proxy gone
        const btDbvtNode* leaf = static_cast<btDbvtProxy*>(n->data)->leaf;
        if (leaf != self && Intersect(leaf->volume, volume)) found_.push_back(leaf);
    }
}

void IndexedBroadphase::InWalkOrder() {
    // Bullet's walks take a node's second child before its first: a leaf's place is its path from the root.
    pathBits_.clear();
    ranked_.clear();
    for (const btDbvtNode* leaf : found_) {
        const auto first = static_cast<uint32_t>(pathBits_.size());
        for (const btDbvtNode* n = leaf; n->parent; n = n->parent) pathBits_.push_back(n->parent->childs[1] == n);
        ranked_.push_back({leaf, first, static_cast<uint32_t>(pathBits_.size()) - first});
    }
    std::sort(ranked_.begin(), ranked_.end(), [this](const Ranked& a, const Ranked& b) {
        // Bits are stored leaf first; compare from the root down to where the paths part.
        const uint32_t depth = std::min(a.length, b.length);
        for (uint32_t d = 0; d < depth; ++d) {
            const uint32_t bitA = pathBits_[a.first + a.length - 1 - d];
            const uint32_t bitB = pathBits_[b.first + b.length - 1 - d];
            if (bitA != bitB) return bitA > bitB;
        }
        return false;  // the same leaf: distinct leaves always part above the shorter one's end
    });
    for (size_t i = 0; i < ranked_.size(); ++i) found_[i] = ranked_[i].leaf;
}

void IndexedBroadphase::OfferPairs(btDbvtProxy& proxy, int set) {
    Overlapping(set, proxy.leaf->volume, proxy.leaf);
    if (found_.size() >= 2) {
        // Offering a pair the cache holds changes nothing; the order matters only among the pairs it adds.
        int fresh = 0;
        for (const btDbvtNode* leaf : found_) {
            auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
            const bool otherFirst = other->m_uniqueId < proxy.m_uniqueId;
            if (!m_paircache->findPair(otherFirst ? other : &proxy, otherFirst ? &proxy : other)) ++fresh;
        }
        if (fresh >= 2) InWalkOrder();
    }
    for (const btDbvtNode* leaf : found_) {
        m_paircache->addOverlappingPair(static_cast<btBroadphaseProxy*>(leaf->data), &proxy);
        ++m_newpairs;
    }
}

btBroadphaseProxy* IndexedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    // A level being loaded is left to Bullet: the index starts at the first step after it has grown large.
    if (!indexed_)
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    bool search = false;
    btDbvtProxy* proxy = nullptr;
    {
        WithoutBulletsSearch held(*this);
        search = held.WouldSearch();
        proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
            aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    }
    Mirror(*proxy);
    KeepShallow(DYNAMIC_SET);
    if (search) {
        // A new proxy meets the dynamic tree first, then the fixed one.
        OfferPairs(*proxy, DYNAMIC_SET);
        OfferPairs(*proxy, FIXED_SET);
    }
    return proxy;
}

void IndexedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (indexed_) Unmirror(*static_cast<btDbvtProxy*>(proxy));
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void IndexedBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    if (!indexed_) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // Bullet searches after a move when the proxy left the fixed tree or its leaf had to grow: the only two cases
    // that count as an update done.
    const bool wasFixed = proxy->stage == STAGECOUNT;
    const unsigned updatesDone = m_updates_done;
    bool search = false;
    {
        WithoutBulletsSearch held(*this);
        search = held.WouldSearch();
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    }
    Mirror(*proxy);
    if (!search || !(wasFixed || m_updates_done != updatesDone)) return;
    // A moved proxy meets the fixed tree first, then the dynamic one.
    OfferPairs(*proxy, FIXED_SET);
    OfferPairs(*proxy, DYNAMIC_SET);
}

void IndexedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    if (!indexed_) {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        return;
    }
    for (int set : {DYNAMIC_SET, FIXED_SET}) {
        // The reach is read anew for each tree, after the first tree's candidates were handed out.
        const btScalar lambdaMax = rayCallback.m_lambda_max;
        found_.clear();
        if (index_[set].m_root) {
            stack_.clear();
            stack_.push_back(index_[set].m_root);
            // Bullet's test of a node against the ray swept by the box [aabbMin, aabbMax].
            auto meets = [&](const btDbvtVolume& volume) {
                const btVector3 bounds[2] = {volume.Mins() - aabbMax, volume.Maxs() - aabbMin};
                btScalar tmin = 1.f;
                return btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0.f,
                                  lambdaMax);
            };
            while (!stack_.empty()) {
                const btDbvtNode* n = stack_.back();
                stack_.pop_back();
                if (!meets(n->volume)) continue;
                if (n->isinternal()) {
                    stack_.push_back(n->childs[0]);
                    stack_.push_back(n->childs[1]);
                } else if (n->data) {
                    const btDbvtNode* leaf = static_cast<btDbvtProxy*>(n->data)->leaf;
                    if (meets(leaf->volume)) found_.push_back(leaf);
                }
            }
        }
        if (found_.size() >= 2) InWalkOrder();
        // The callback only tests shapes; it never asks this broadphase again, so found_ stays whole.
        for (const btDbvtNode* leaf : found_) rayCallback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
}

void IndexedBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    if (!indexed_) {
        btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
        return;
    }
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (int set : {DYNAMIC_SET, FIXED_SET}) {
        Overlapping(set, bounds, nullptr);
        if (found_.size() >= 2) InWalkOrder();
        for (const btDbvtNode* leaf : found_) callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
}

void IndexedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (!indexed_) {
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        StartIndexWhenLarge();
        return;
    }
    // Bullet's collide moves the next stage's proxies to the fixed tree.
    flushing_.clear();
    for (btDbvtProxy* p = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; p; p = p->links[1]) flushing_.push_back(p);
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    MirrorAll(flushing_);
    KeepShallow(DYNAMIC_SET);
    KeepShallow(FIXED_SET);
}

void IndexedBroadphase::resetPool(btDispatcher* dispatcher) {
    // Bullet starts its ids again only when no proxy is left, and so does the index.
    if (m_sets[0].m_leaves + m_sets[1].m_leaves == 0) {
        index_[0].clear();
        index_[1].clear();
        blanks_[0].clear();
        blanks_[1].clear();
        slots_.assign(slots_.size(), Slot{});
        slotsUsed_ = 0;
        arrivals_[0] = arrivals_[1] = 0;
        indexed_ = false;
    }
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace platform::detail
