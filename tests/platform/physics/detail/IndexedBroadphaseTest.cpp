// The indexed broadphase against Bullet's own: the same operations must leave the same pairs in the same order and
// hand the same candidates to rays and box tests in the same order.
#include "platform/physics/detail/IndexedBroadphase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::detail::IndexedBroadphase;

/// Records what a ray or box test is handed; a ray may also shorten itself at each candidate, as a closest-hit
/// callback does, so that the second tree is searched with the reach the first left.
struct Recorder final : btBroadphaseRayCallback {
    std::vector<int> seen;
    float shortenTo = 1.0f;  ///< each candidate scales the reach by this
    bool process(const btBroadphaseProxy* proxy) override {
        seen.push_back(proxy->m_uniqueId);
        m_lambda_max *= shortenTo;
        return true;
    }
    void Aim(const btVector3& from, const btVector3& to) {
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
};

/// One of Bullet's broadphases with its pair cache and a dispatcher for the pairs it drops.
struct Side {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::vector<btBroadphaseProxy*> proxies;  ///< live, in the order made

    explicit Side(std::unique_ptr<btDbvtBroadphase> b) : broadphase(std::move(b)) {}
    ~Side() {
        for (btBroadphaseProxy* p : proxies) broadphase->destroyProxy(p, &dispatcher);
    }

    /// The pair cache's pairs as (smaller id, larger id), in the cache's order.
    [[nodiscard]] std::vector<std::pair<int, int>> Pairs() const {
        std::vector<std::pair<int, int>> out;
        const btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
        return out;
    }
};

/// Bullet's broadphase and ours, put through the same operations one at a time.
class Twins {
public:
    explicit Twins(int indexFrom)
        : bullet_(std::make_unique<btDbvtBroadphase>()), indexed_(std::make_unique<IndexedBroadphase>(indexFrom)) {}

    [[nodiscard]] const IndexedBroadphase& Indexed() const {
        return static_cast<const IndexedBroadphase&>(*indexed_.broadphase);
    }
    [[nodiscard]] size_t Count() const { return bullet_.proxies.size(); }

    void Create(const btVector3& lo, const btVector3& hi) {
        for (Side* s : {&bullet_, &indexed_})
            s->proxies.push_back(
                s->broadphase->createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &s->dispatcher));
        Compare("create");
    }
    void Move(size_t i, const btVector3& lo, const btVector3& hi) {
        for (Side* s : {&bullet_, &indexed_}) s->broadphase->setAabb(s->proxies[i], lo, hi, &s->dispatcher);
        Compare("move");
    }
    void Destroy(size_t i) {
        for (Side* s : {&bullet_, &indexed_}) {
            s->broadphase->destroyProxy(s->proxies[i], &s->dispatcher);
            s->proxies.erase(s->proxies.begin() + static_cast<std::ptrdiff_t>(i));
        }
        Compare("destroy");
    }
    void Step() {
        for (Side* s : {&bullet_, &indexed_}) s->broadphase->calculateOverlappingPairs(&s->dispatcher);
        Compare("step");
    }
    void Ray(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi, float shorten) {
        Recorder a, b;
        for (Recorder* r : {&a, &b}) {
            r->Aim(from, to);
            r->shortenTo = shorten;
        }
        bullet_.broadphase->rayTest(from, to, a, lo, hi);
        indexed_.broadphase->rayTest(from, to, b, lo, hi);
        EXPECT_EQ(a.seen, b.seen) << "ray " << ops_;
        candidates_ += a.seen.size();
    }
    void Box(const btVector3& lo, const btVector3& hi) {
        Recorder a, b;
        bullet_.broadphase->aabbTest(lo, hi, a);
        indexed_.broadphase->aabbTest(lo, hi, b);
        EXPECT_EQ(a.seen, b.seen) << "box " << ops_;
        candidates_ += a.seen.size();
    }
    [[nodiscard]] size_t Candidates() const { return candidates_; }
    [[nodiscard]] size_t MostPairs() const { return mostPairs_; }

private:
    void Compare(const char* what) {
        ++ops_;
        const auto expected = bullet_.Pairs();
        mostPairs_ = std::max(mostPairs_, expected.size());
        ASSERT_EQ(expected, indexed_.Pairs()) << what << " (operation " << ops_ << ")";
    }

    Side bullet_;
    Side indexed_;
    size_t ops_ = 0;
    size_t candidates_ = 0;
    size_t mostPairs_ = 0;
};

btVector3 Along(std::mt19937& random, float length) {
    std::uniform_real_distribution<float> x(-6, 6), y(0, 2), z(0, length);
    return {x(random), y(random), z(random)};
}

/// A level's worth of boxes along a track, in track order as a level is built, crowded so that many meet at once;
/// then racers that move along it, stop (their proxies go to the fixed tree) and start again, teleport, come and go.
void RunCourse(Twins& twins, uint32_t seed, int boxes, int steps) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> size(0.3f, 3.0f), unit(0, 1);
    const float length = static_cast<float>(boxes) * 1.5f;
    for (int i = 0; i < boxes; ++i) {
        btVector3 lo(unit(random) * 4 - 2, 0, static_cast<float>(i) * 1.5f);
        twins.Create(lo, lo + btVector3(size(random), size(random), size(random) * 2));
        if (::testing::Test::HasFatalFailure()) return;
    }
    struct Racer {
        size_t index;
        btVector3 at;
        bool resting = false;
    };
    std::vector<Racer> racers;
    for (int r = 0; r < 4; ++r) {
        const btVector3 at = Along(random, length);
        twins.Create(at, at + btVector3(1.5f, 1.5f, 3));
        racers.push_back({twins.Count() - 1, at});
    }
    for (int step = 0; step < steps && !::testing::Test::HasFatalFailure(); ++step) {
        for (Racer& racer : racers) {
            const float roll = unit(random);
            if (roll < 0.05f) racer.resting = !racer.resting;  // stands still: its proxy goes to the fixed tree
            if (racer.resting) continue;
            racer.at += roll < 0.02f ? btVector3(0, 0, length * (unit(random) - 0.5f))  // teleports
                                     : btVector3(unit(random) - 0.5f, 0, 0.3f + unit(random));
            twins.Move(racer.index, racer.at, racer.at + btVector3(1.5f, 1.5f, 3));
        }
        if (unit(random) < 0.1f && twins.Count() > racers.size() + 8) {
            // A pickup taken: a box leaves; the racers keep their places, later indices shift down.
            const size_t gone = static_cast<size_t>(unit(random) * static_cast<float>(twins.Count() - racers.size()));
            twins.Destroy(gone);
            for (Racer& racer : racers) racer.index -= racer.index > gone ? 1 : 0;
        }
        if (unit(random) < 0.1f) {
            const btVector3 at = Along(random, length);
            twins.Create(at, at + btVector3(size(random), size(random), size(random)));  // a part dropped
        }
        for (const Racer& racer : racers) {
            // Wheel rays down, a swept box ahead, a shortening closest-hit ray, and a box test around.
            const btVector3 top = racer.at + btVector3(0.75f, 3, 1.5f);
            twins.Ray(top, top - btVector3(0, 6, 0), btVector3(0, 0, 0), btVector3(0, 0, 0), 1.0f);
            twins.Ray(top, top + btVector3(0, -1, 12), btVector3(-0.5f, -0.5f, -0.5f), btVector3(0.5f, 0.5f, 0.5f),
                      1.0f);
            twins.Ray(top + btVector3(0, 0, -20), top + btVector3(0, -2, 30), btVector3(0, 0, 0), btVector3(0, 0, 0),
                      0.7f);
            twins.Box(racer.at - btVector3(4, 4, 4), racer.at + btVector3(5, 5, 8));
        }
        twins.Step();
    }
}

TEST(IndexedBroadphaseTest, AnswersAsBulletsOwnTreesDoOnALongCrowdedCourse) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Twins twins(64);
        RunCourse(twins, seed, 600, 400);
        EXPECT_TRUE(twins.Indexed().Indexed()) << "the course must be large enough for the index";
        EXPECT_GT(twins.Indexed().Rebuilds(), 1u) << "the index must have been rebuilt along the way";
        EXPECT_GT(twins.Candidates(), 4000u) << "the queries must find things";
        EXPECT_GT(twins.MostPairs(), 500u) << "the course must be crowded";
    }
}

TEST(IndexedBroadphaseTest, TakesOverFromBulletsTreesWhenTheWorldGrowsPastItsSize) {
    // Starts small, under Bullet's own walks, then grows past the size mid-course and goes on with the index.
    // Many proxies go too, so that the index clears out the blanks they leave.
    Twins twins(300);
    RunCourse(twins, 7, 250, 60);
    EXPECT_FALSE(twins.Indexed().Indexed());
    for (int i = 0; i < 80; ++i)
        twins.Create(btVector3(0, 0, 2.0f * static_cast<float>(i)), btVector3(2, 2, 2.0f * static_cast<float>(i) + 3));
    EXPECT_FALSE(twins.Indexed().Indexed()) << "objects being added are left to Bullet until the next step";
    twins.Step();
    EXPECT_TRUE(twins.Indexed().Indexed());
    for (int i = 0; i < 150; ++i) twins.Destroy(static_cast<size_t>(i));  // every other one of the first 300
    const btVector3 middle(0, 1, 100);
    twins.Box(middle - btVector3(10, 10, 100), middle + btVector3(10, 10, 100));
    twins.Step();
    RunCourse(twins, 8, 10, 200);
}

TEST(IndexedBroadphaseTest, AnIndexThatNeverStartsLeavesEveryQueryToBullet) {
    Twins twins(1 << 30);
    RunCourse(twins, 11, 300, 100);
    EXPECT_FALSE(twins.Indexed().Indexed());
    EXPECT_EQ(twins.Indexed().Rebuilds(), 0u);
}

}  // namespace
