// A headless race's steady state allocates nothing: every frame after warm-up is counted by a replaced global
// allocator, through the same host, level and autopilot that `racer sim` runs.
#include <gtest/gtest.h>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "host/GameHost.h"
#include "host/RaceTracker.h"
#include "platform/core/FindComponents.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/RenderScene.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UiScene.h"
#ifdef RACER_HAS_WINDOW
#include "platform/window/FontAtlas.h"
#endif
#include "race/GameManager.h"
#include "race/MainMenuInput.h"
#include "racers/Player.h"
#include "racers/autopilot/Autopilot.h"
#include "tests/host/SteadyRace.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<int> tracesLeft{0};
constexpr int kFrameTraces = 32;
constexpr int kTraceDepth = 24;
void* frameTraces[kFrameTraces][kTraceDepth];
int frameTraceDepth[kFrameTraces];
int frameTraceCount = 0;

/// Prints the call stacks kept for this frame (up to the budget in tracesLeft) and forgets them.
void FlushFrameTraces(bool print) {
    for (int i = 0; print && i < frameTraceCount && tracesLeft > 0; ++i, --tracesLeft) {
        backtrace_symbols_fd(frameTraces[i], frameTraceDepth[i], STDERR_FILENO);
        (void)!write(STDERR_FILENO, "----\n", 5);
    }
    frameTraceCount = 0;
}

void* CountedAllocate(std::size_t size, std::size_t alignment = 0) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        // Where it came from, kept for the frame's verdict; backtrace() itself does not allocate once warmed up.
        if (frameTraceCount < kFrameTraces)
            frameTraceDepth[frameTraceCount] = backtrace(frameTraces[frameTraceCount], kTraceDepth), ++frameTraceCount;
    }
    if (size == 0) size = 1;
    void* p =
        alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment) : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return CountedAllocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) {
    return CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

struct Counted {
    long allocations = 0;
    int frames = 0;
    int framesThatAllocated = 0;
    int eventFrames = 0;
    long eventAllocations = 0;
    long steadyAllocations = 0;
};

/// Loads Level1 as `racer sim` does, warms up for `warmFrames`, then counts allocations over `countedFrames`.
Counted CountSteadyState(int level, float skill, int warmFrames, int countedFrames) {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    GameHost game(o);
    EXPECT_TRUE(game.LoadLevel(level).Ok());
    platform::World& world = game.GetWorld();
    std::unique_ptr<Autopilot> autopilot = steady_race::StartHeadless(game, skill);
    EXPECT_NE(autopilot, nullptr);
    if (!autopilot) return {};
    Player* player = platform::FindComponent<Player>(world);
    for (int i = 0; i < warmFrames; ++i) world.Frame(1.0f / 60.0f);
    Counted out;
    tracesLeft = std::getenv("RACER_ALLOC_TRACES") ? std::atoi(std::getenv("RACER_ALLOC_TRACES")) : 3;
    allocations = 0;
    (void)backtrace(frameTraces[0], kTraceDepth);  // loads the unwinder before counting
    frameTraceCount = 0;
    counting = true;
    for (; out.frames < countedFrames; ++out.frames) {
        const long before = allocations.load();
        const steady_race::EventWatch watch(game);
        world.Frame(1.0f / 60.0f);
        const long made = allocations.load() - before;
        const bool event = watch.Happened();
        counting = false;
        FlushFrameTraces(!event);
        counting = true;
        if (made != 0) out.framesThatAllocated++;
        // Frames where a contact or trigger began or ended (a pickup taken, an obstacle hit) or objects came, went
        // or moved in the hierarchy are the race's events, not its steady state; every other frame must not allocate.
        if (event) {
            out.eventFrames++;
            out.eventAllocations += made;
        } else {
            out.steadyAllocations += made;
        }
    }
    counting = false;
    out.allocations = allocations.load();
    EXPECT_TRUE(player->GetGameManager()->IsGameStarted()) << "the counted frames must be frames of the race";
    return out;
}

TEST(FrameAllocationTest, SteadyRaceFramesAllocateNothing) {
    struct Case {
        int level;
        float skill;
        int warmFrames;
        int countedFrames;
    };
    // Two seconds into the race, for four seconds, with the autopilot steering, at both skills the traces are kept for;
    // and on a level large enough for the broadphase's own index.
    for (const Case& c : {Case{1, 1.0f, 120, 240}, Case{1, 0.7f, 120, 240}, Case{24, 0.7f, 120, 240}}) {
        const Counted counted = CountSteadyState(c.level, c.skill, c.warmFrames, c.countedFrames);
        EXPECT_EQ(counted.frames, c.countedFrames);
        EXPECT_GE(counted.frames - counted.eventFrames, c.countedFrames * 3 / 4) << "the window must be mostly steady";
        EXPECT_EQ(counted.steadyAllocations, 0)
            << "level " << c.level << ", skill " << c.skill << ": " << counted.allocations << " allocations in "
            << counted.frames << " frames, " << counted.framesThatAllocated << " of them allocating; "
            << counted.eventAllocations << " in the " << counted.eventFrames
            << " event frames (call stacks of the first ones above)";
    }
}

// The windowed game's update, as `racer play --autopilot` runs it: a windowed host, the centred autopilot, the race
// tracker after each fixed frame. Its tweens grow, spin and shrink tires and obstacles with colliders, so that
// scale changes rebuild physics shapes and bodies in the counted frames; none of the steady frames may allocate.
// Level 24 also holds enough broadphase objects for the broadphase's own index, which it rebuilds as they change.
void CheckWindowedUpdateAllocatesNothing(int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    GameHost game(steady_race::WindowedOptions());
    ASSERT_TRUE(game.LoadLevel(level).Ok());
    platform::World& world = game.GetWorld();
    std::unique_ptr<Autopilot> autopilot = steady_race::InstallCentred(game);
    ASSERT_NE(autopilot, nullptr);
    std::string error;
    RaceTracker::Settings race;
    std::unique_ptr<RaceTracker> tracker = RaceTracker::Start(game, race, error);
    ASSERT_NE(tracker, nullptr) << error;
    constexpr float kFrameSeconds = 1.0f / 60.0f;
    auto frame = [&] {
        world.Frame(kFrameSeconds);
        tracker->AfterFrame();
    };
    for (int i = 0; i < 120; ++i) frame();

    // Each collider's world scale after the last frame, to find the frames in which a scale tween changed one.
    std::unordered_map<const platform::Collider*, platform::Vec3> scales;
    std::vector<platform::Collider*> colliders;
    auto scaleChanged = [&] {
        colliders = platform::FindComponents<platform::Collider>(world);
        bool changed = false;
        for (const platform::Collider* c : colliders) {
            const platform::Vec3 now = c->Owner().LossyScale();
            auto [it, added] = scales.try_emplace(c, now);
            if (!added && !(it->second == now)) changed = true;
            it->second = now;
        }
        return changed;
    };
    (void)scaleChanged();
    tracesLeft = 3;
    (void)backtrace(frameTraces[0], kTraceDepth);
    frameTraceCount = 0;
    long steady = 0, total = 0;
    int steadyFrames = 0, steadyScaleFrames = 0;
    for (int i = 120; i < 1200 && !tracker->Over(); ++i) {
        const steady_race::EventWatch watch(game);
        const long before = allocations.load();
        counting = true;
        frame();
        counting = false;
        const long made = allocations.load() - before;
        const bool event = watch.Happened();
        FlushFrameTraces(!event);
        total += made;
        const bool scaled = scaleChanged();
        if (event) continue;
        steady += made;
        ++steadyFrames;
        if (scaled) ++steadyScaleFrames;
    }
    Player* player = platform::FindComponent<Player>(world);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->GetGameManager()->IsGameStarted()) << "the counted frames must be frames of the race";
    EXPECT_GE(steadyFrames, 800) << "the window must be mostly steady";
    EXPECT_GE(steadyScaleFrames, 10) << "scale tweens must resize colliders in the steady frames";
    EXPECT_EQ(steady, 0) << total << " allocations in the windowed update's frames, " << steadyScaleFrames
                         << " steady frames resizing colliders (call stacks of the first ones above)";
    if (level != 1) EXPECT_TRUE(game.Physics().BroadphaseIndexed());
}

TEST(FrameAllocationTest, WindowedUpdateWithScaleTweensAllocatesNothing) {
    CheckWindowedUpdateAllocatesNothing(1);
    CheckWindowedUpdateAllocatesNothing(24);
}

// What the window does with each frame, short of the GL calls: collect the scene into the kept draw list, batch
// it, collect the interface and lay out its labels. After warm-up none of it allocates.
TEST(FrameAllocationTest, DrawingSteadyRaceFramesAllocatesNothing) {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    GameHost game(o);
    ASSERT_TRUE(game.LoadLevel(1).Ok());
    platform::World& world = game.GetWorld();
    Player* player = platform::FindComponent<Player>(world);
    ASSERT_NE(player, nullptr);
    std::unique_ptr<Autopilot> autopilot = Autopilot::Install(world, 1.0f, 1);
    if (!platform::FindComponent<MainMenuInput>(world)) player->GetGameManager()->StartGame();
    const platform::Screen screen;
    platform::DrawList list;
    platform::DrawBatcher batcher;
    std::vector<platform::UiDrawItem> ui;
    size_t labels = 0;
#ifdef RACER_HAS_WINDOW
    platform::FontAtlas font;
    font.BuildBuiltIn();
    std::vector<platform::GlyphQuad> glyphs;
#endif
    auto draw = [&] {
        platform::CollectRenderScene(world, 720.0f / 1280.0f, list);
        batcher.Build(list);
        platform::CollectUiScene(world, screen, ui);
        labels = 0;
#ifdef RACER_HAS_WINDOW
        glyphs.clear();
        for (const platform::UiDrawItem& item : ui)
            if (item.kind == platform::UiDrawItem::Kind::Text) {
                font.Layout(item.runs, item.rect, item.fontSizePixels, item.alignment, glyphs);
                ++labels;
            }
#endif
    };
    for (int i = 0; i < 120; ++i) {
        world.Frame(1.0f / 60.0f);
        draw();
    }
    tracesLeft = 3;
    (void)backtrace(frameTraces[0], kTraceDepth);
    frameTraceCount = 0;
    long steady = 0, total = 0;
    int steadyFrames = 0;
    size_t mostItems = 0, mostBatches = 0;
    for (int frame = 0; frame < 360; ++frame) {
        const uint64_t structure = platform::SceneObject::StructureVersion();
        world.Frame(1.0f / 60.0f);
        const bool event = platform::SceneObject::StructureVersion() != structure;
        const long before = allocations.load();
        counting = true;
        draw();
        counting = false;
        const long made = allocations.load() - before;
        FlushFrameTraces(!event);
        total += made;
        if (!event) {
            steady += made;
            ++steadyFrames;
        }
        mostItems = std::max(mostItems, list.items.size());
        mostBatches = std::max(mostBatches, batcher.Batches().size());
    }
    EXPECT_GE(steadyFrames, 270) << "the window must be mostly steady";
    EXPECT_EQ(steady, 0) << total << " allocations while drawing 360 frames (call stacks of the first ones above)";
    EXPECT_GT(mostItems, 50u) << "the race is in view";
    EXPECT_LT(mostBatches, mostItems / 4) << "the items share draw calls";
#ifdef RACER_HAS_WINDOW
    EXPECT_GT(labels, 0u) << "the interface's labels are laid out";
#endif
    EXPECT_FALSE(ui.empty());
}

TEST(FrameAllocationTest, CounterSeesAnAllocation) {
    // The replaced allocator is the one in use: a counted allocation shows.
    allocations = 0;
    tracesLeft = 0;
    counting = true;
    auto* p = new std::vector<int>(100);
    counting = false;
    EXPECT_GE(allocations.load(), 2);
    delete p;
}

}  // namespace
