#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

using namespace platform;

namespace update_lists_test {

/// Writes its name to a shared log on each call and runs `onUpdate` (if set) after that.
class Logged : public Component {
    RACER_OBJECT(Logged, Component)
public:
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    void Update() override {
        log->push_back(Owner().Name());
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { log->push_back(Owner().Name() + ".late"); }
    void Nap() { Sleep(); }
    void Rouse() { Wake(); }
    [[nodiscard]] bool IsAsleep() const { return Asleep(); }
};

/// Marked purely visual by the tests that need one.
class Glow : public Logged {
    RACER_OBJECT(Glow, Logged)
};

}  // namespace update_lists_test

RACER_DEFINE_TYPE(update_lists_test::Logged, "UpdateListsTest.Logged") {}
RACER_DEFINE_TYPE(update_lists_test::Glow, "UpdateListsTest.Glow") {}

using namespace update_lists_test;

namespace {

struct Row {
    World world;
    std::vector<std::string> log;
    std::vector<Logged*> parts;

    /// One object per name, in order; names starting with '*' get a Glow.
    explicit Row(std::vector<std::string> names) {
        world.MarkPurelyVisual(Glow::StaticType());
        for (std::string& name : names) {
            const bool glow = name[0] == '*';
            if (glow) name.erase(0, 1);
            SceneObject& o = world.CreateObject(name);
            Logged& c = glow ? o.AddComponent<Glow>() : o.AddComponent<Logged>();
            c.log = &log;
            parts.push_back(&c);
        }
    }
    std::vector<std::string> Frame() {
        log.clear();
        world.Frame(1.0f / 60.0f);
        return log;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(WorldUpdateListsTest, ASwitchedOffComponentIsLeftOutAndComesBackInItsPlace) {
    Row row({"a", "b", "c"});
    EXPECT_EQ(row.Frame(), (Names{"a", "b", "c", "a.late", "b.late", "c.late"}));
    row.parts[1]->SetEnabled(false);
    EXPECT_EQ(row.Frame(), (Names{"a", "c", "a.late", "c.late"}));
    row.parts[1]->SetEnabled(true);
    EXPECT_EQ(row.Frame(), (Names{"a", "b", "c", "a.late", "b.late", "c.late"}));
    row.parts[0]->Owner().SetActive(false);
    EXPECT_EQ(row.Frame(), (Names{"b", "c", "b.late", "c.late"}));
    row.parts[0]->Owner().SetActive(true);
    EXPECT_EQ(row.Frame(), (Names{"a", "b", "c", "a.late", "b.late", "c.late"}));
}

TEST(WorldUpdateListsTest, ComponentsSwitchedOnDuringUpdateAreCalledThisFrameOnlyWhenTheirPlaceIsStillAhead) {
    struct Case {
        size_t switcher;
        size_t switched;
        Names firstFrame;
    };
    // c switched on by a is still ahead of the walk; a switched on by c waits for the next frame's Update, though
    // this frame's LateUpdate already has it.
    for (const Case& c : {Case{0, 2, {"a", "b", "c", "a.late", "b.late", "c.late"}},
                          Case{2, 0, {"b", "c", "a.late", "b.late", "c.late"}}}) {
        Row row({"a", "b", "c"});
        row.Frame();
        row.parts[c.switched]->SetEnabled(false);
        row.parts[c.switcher]->onUpdate = [&row, c] { row.parts[c.switched]->SetEnabled(true); };
        EXPECT_EQ(row.Frame(), c.firstFrame) << "switcher " << c.switcher;
        row.parts[c.switcher]->onUpdate = nullptr;
        EXPECT_EQ(row.Frame(), (Names{"a", "b", "c", "a.late", "b.late", "c.late"})) << "switcher " << c.switcher;
    }
}

TEST(WorldUpdateListsTest, ASwitchedOffComponentCanSwitchAnEarlierOneOffAndOnWithoutLosingItsPlace) {
    Row row({"a", "b", "c"});
    row.Frame();
    // b turns a off and on again while the walk is past a: the walk must still call b once and then c.
    row.parts[1]->onUpdate = [&row] {
        row.parts[0]->SetEnabled(false);
        row.parts[0]->SetEnabled(true);
    };
    EXPECT_EQ(row.Frame(), (Names{"a", "b", "c", "a.late", "b.late", "c.late"}));
}

TEST(WorldUpdateListsTest, ASleepingComponentGetsNoCallsUntilWokenAndThenRunsInItsPlace) {
    Row row({"a", "b", "c"});
    row.Frame();
    row.parts[2]->Nap();
    EXPECT_TRUE(row.parts[2]->IsAsleep());
    EXPECT_EQ(row.Frame(), (Names{"a", "b", "a.late", "b.late"}));
    EXPECT_EQ(row.Frame(), (Names{"a", "b", "a.late", "b.late"}));
    // Woken by a during its Update: c's place is still ahead, so it is called this frame.
    row.parts[0]->onUpdate = [&row] { row.parts[2]->Rouse(); };
    EXPECT_EQ(row.Frame(), (Names{"a", "b", "c", "a.late", "b.late", "c.late"}));
    EXPECT_FALSE(row.parts[2]->IsAsleep());
    // Asleep while switched off and on, it stays asleep.
    row.parts[0]->onUpdate = nullptr;
    row.parts[1]->Nap();
    row.parts[1]->SetEnabled(false);
    row.parts[1]->SetEnabled(true);
    EXPECT_EQ(row.Frame(), (Names{"a", "c", "a.late", "c.late"}));
    row.parts[1]->Rouse();
    EXPECT_EQ(row.Frame(), (Names{"a", "b", "c", "a.late", "b.late", "c.late"}));
}

TEST(WorldUpdateListsTest, AnUndrawnWorldCallsNoPurelyVisualComponentAndDrawnAgainCallsThemInTheirPlaces) {
    Row row({"a", "*glow", "c"});
    EXPECT_TRUE(row.world.Drawn()) << "worlds are drawn unless told otherwise";
    EXPECT_TRUE(row.world.IsPurelyVisual(*row.parts[1]));
    EXPECT_FALSE(row.world.IsPurelyVisual(*row.parts[0]));
    EXPECT_EQ(row.Frame(), (Names{"a", "glow", "c", "a.late", "glow.late", "c.late"}));
    row.world.SetDrawn(false);
    EXPECT_EQ(row.Frame(), (Names{"a", "c", "a.late", "c.late"}));
    // One that starts while undrawn waits too.
    SceneObject& late = row.world.CreateObject("glow2");
    Glow& second = late.AddComponent<Glow>();
    second.log = &row.log;
    EXPECT_EQ(row.Frame(), (Names{"a", "c", "a.late", "c.late"}));
    row.world.SetDrawn(true);
    EXPECT_EQ(row.Frame(), (Names{"a", "glow", "c", "glow2", "a.late", "glow.late", "c.late", "glow2.late"}));
}
