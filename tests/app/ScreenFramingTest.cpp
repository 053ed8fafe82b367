// The shipped screens over the shipped cameras, on the windowed host's services without a window: on portrait,
// landscape and tall screens, with and without a notch, no label or panel of the start, win or loss screen covers
// the player's crew, the crew is in view, and after a win (on foot anywhere across the line, or on a car) no finish
// post stands between the camera and the crew.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "host/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/FindComponents.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiScene.h"
#include "race/GameManager.h"
#include "racers/Finish.h"
#include "racers/Player.h"
#include "racers/autopilot/Autopilot.h"
#include "vehicle/Character.h"

namespace {

/// DrivingWin: the autopilot races Level1 to its win, so the crew sits on a built car with its parts.
enum class Moment { Start, Win, Loss, DrivingWin };

struct Case {
    Moment moment;
    int width, height;
    platform::SafeAreaInsets insets;
    float crewX;  // where across the track the crew stops at the line (Start: where it stands)
};

// Used for the failure trace and, through PrintTo, as the printed form of the test parameter.
std::string Describe(const Case& c) {
    const char* moment = c.moment == Moment::Start        ? "start"
                         : c.moment == Moment::Win        ? "win"
                         : c.moment == Moment::DrivingWin ? "driving win"
                                                          : "loss";
    return std::string(moment) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " inset top " +
           std::to_string(static_cast<int>(c.insets.top)) + " x=" + std::to_string(c.crewX);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Case.
void PrintTo(const Case& c, std::ostream* os) { *os << Describe(c); }

class ScreenFramingTest : public ::testing::TestWithParam<Case> {
protected:
    static GameHost::Options Options(const Case& c) {
        GameHost::Options o;
        o.mode = GameHost::Mode::Windowed;
        o.contentDir = RACER_CONTENT_DIR;
        o.settingsInMemory = true;
        o.insets = c.insets;
        return o;
    }
    // Steps of a sixtieth of a second: 200 frames are about 3.3 seconds of game time.
    void Frames(int n) { game->GetWorld().RunFrames(n, 1.0f / 60.0f); }
    template <typename T>
    T* FirstIn(const char* sceneName) {
        // Searches the scene's root objects in order and returns the first match, or null when the
        // scene or the component is absent, which callers have to check.
        platform::Scene* scene = game->GetWorld().FindScene(sceneName);
        if (!scene) return nullptr;
        for (const auto& root : scene->RootObjects()) {
            std::vector<T*> found;
            root->GetComponentsInChildren(found);
            if (!found.empty()) return found.front();
        }
        return nullptr;
    }

    // Built in the test body because its options depend on the case. It stays alive until the
    // fixture goes, and the raw pointers the test takes from its world rely on that.
    std::unique_ptr<GameHost> game;
};

// Points up a crew member's body, from the feet to the head, in metres above its position.
constexpr float kBodyHeights[] = {0.2f, 0.7f, 1.2f};

// Clips the segment against the box one axis at a time, keeping the range t0 to t1 of the segment
// that is still inside. From (0,0,0) to (10,0,0) with a box centred on (5,0,0) and half size 1, x
// gives 0.4 to 0.6, y and z leave it alone, and the result is a hit. With the centre at y = 2 the
// box starts at y = 1, so the y axis rejects it.
bool SegmentHitsBox(platform::Vec3 a, platform::Vec3 b, platform::Vec3 center, platform::Vec3 half) {
    // Starting from 0 to 1 limits the test to the stretch between the two points; a box behind
    // either end does not count.
    float t0 = 0, t1 = 1;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z},
                lo[3] = {center.x - half.x, center.y - half.y, center.z - half.z},
                hi[3] = {center.x + half.x, center.y + half.y, center.z + half.z};
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        // A segment parallel to this pair of faces would divide by zero. It either lies between
        // them, and the axis sets no limit, or misses the box altogether.
        if (d == 0) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        float u0 = (lo[i] - from[i]) / d, u1 = (hi[i] - from[i]) / d;
        // Running towards smaller values meets the high face first. From 10 to 0 with faces at 4
        // and 6, u0 is 0.6 and u1 is 0.4 before the swap.
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (t0 > t1) return false;
    }
    return true;
}

TEST_P(ScreenFramingTest, TheCrewIsInViewAndNoLabelOrPanelCoversIt) {
    const Case& c = GetParam();
    SCOPED_TRACE(Describe(c));
    game = std::make_unique<GameHost>(Options(c));
    platform::Screen* screen = game->GetScreen();
    ASSERT_NE(screen, nullptr);
    // Set before the level loads, so that its first frames already run at the size under test.
    screen->SetSize(c.width, c.height);
    ASSERT_TRUE(game->LoadLevel(1).Ok());
    Frames(2);

    Player* player = FirstIn<Player>("Level1");
    const Finish* finish = FirstIn<Finish>("Level1");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(finish, nullptr);
    platform::content::ContentErrors errors;
    // The test ends the race through this object, so it relies on the loader handing out the same
    // manager that the loaded level uses.
    auto* manager = game->Loader().LoadAsset<ZentroGame::GameManager>("race/GameManager", errors);
    ASSERT_NE(manager, nullptr);
    const platform::Vec3 line = finish->Owner().Position();
    if (c.moment == Moment::DrivingWin) {
        Autopilot::Settings pilot;
        // The autopilot presses at the middle of the screen, which has to be worked out from each
        // case's size.
        pilot.pressPosition = {static_cast<float>(c.width) / 2, static_cast<float>(c.height) / 2};
        const auto autopilot = Autopilot::Install(game->GetWorld(), pilot);
        ASSERT_NE(autopilot, nullptr);
        // Goes frame by frame to stop as soon as the race is decided, with a minute of game time
        // as the limit.
        for (int i = 0; i < 60 * 60 && !manager->IsGameEnded(); ++i) Frames(1);
        ASSERT_TRUE(manager->IsGameEnded());
        Frames(200);
        ASSERT_NE(player->CurrentCarBody(), nullptr) << "the crew won on a car";
    } else if (c.moment != Moment::Start) {
        // Win and Loss skip the racing: the manager is started and then told the result directly.
        manager->StartGame();
        Frames(2);
        if (c.moment == Moment::Win) manager->WinGame();
        else manager->LoseGame();
        Frames(40);  // a won racer still moves for half a second, then stops for good
        // Moved only after the 40 frames, about 0.67 seconds, because a racer still in motion
        // would leave the chosen spot. The height is kept, and the crew lands half a metre past
        // the line.
        player->Owner().SetPosition({c.crewX, player->Owner().Position().y, line.z + 0.5f});
        Frames(200);  // the camera settles and the result screen is up
        ASSERT_TRUE(manager->IsGameEnded());
    } else {
        Frames(30);
    }

    std::vector<platform::Vec3> crew;
    std::vector<Character*> members;
    player->Owner().GetComponentsInChildren(members);
    ASSERT_FALSE(members.empty());
    for (const Character* m : members)
        for (float h : kBodyHeights) crew.push_back(m->Owner().Position() + platform::Vec3{0, h, 0});

    const platform::Camera* camera = platform::FindRenderingCamera(game->GetWorld());
    ASSERT_NE(camera, nullptr);
    // A camera with a fixed aspect ignores the screen's shape, so the projection has to use the
    // same choice or the computed pixels would be off.
    const float aspect = camera->HasFixedAspect() ? camera->Aspect() : screen->Aspect();
    const platform::Matrix4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    std::vector<platform::Vec2> crewPixels;
    for (const platform::Vec3& p : crew) {
        const platform::Vec3 ndc = viewProjection.TransformPointProjective(p);
        // Normalised coordinates run from -1 to 1, so a limit of 0.9 keeps each point at least 5%
        // of the screen's width or height away from the edges.
        EXPECT_LT(std::abs(ndc.x), 0.9f) << "the crew is in view, across";
        EXPECT_LT(std::abs(ndc.y), 0.9f) << "the crew is in view, up and down";
        // Maps -1 to 1 onto 0 to the screen size: on 720x1280 the centre (0, 0) becomes (360,
        // 640). Y grows upwards, and the item rectangles below are compared in the same
        // coordinates.
        crewPixels.push_back(
            {(ndc.x + 1) / 2 * static_cast<float>(c.width), (ndc.y + 1) / 2 * static_cast<float>(c.height)});
    }

    if (c.moment == Moment::Win || c.moment == Moment::DrivingWin) {
        const platform::Vec3 eye = camera->Owner().Position();
        for (const char* post : {"PostLeft", "PostRight"}) {
            const platform::SceneObject* p = finish->Owner().Find(post);
            ASSERT_NE(p, nullptr) << post;
            const auto* drawn = p->GetComponent<platform::MeshRenderer>();
            ASSERT_NE(drawn, nullptr) << post;
            // The post is treated as an axis-aligned box, grown by 5 cm on each side so that a
            // sight line merely grazing it also fails.
            const platform::Vec3 halfSize = drawn->Size() * 0.5f + platform::Vec3{0.05f, 0.05f, 0.05f};
            for (const platform::Vec3& point : crew)
                EXPECT_FALSE(SegmentHitsBox(eye, point, p->Position(), halfSize))
                    << post << " stands between the camera and the crew";
        }
    }

    // Used only for the trace message. The inverted start values make the first point replace all
    // four.
    platform::ScreenRect crewBounds{1e9f, 1e9f, -1e9f, -1e9f};  // min x, min y, max x, max y
    for (const platform::Vec2& p : crewPixels)
        crewBounds = {std::min(crewBounds.x, p.x), std::min(crewBounds.y, p.y), std::max(crewBounds.width, p.x),
                      std::max(crewBounds.height, p.y)};
    SCOPED_TRACE("crew from (" + std::to_string(crewBounds.x) + ", " + std::to_string(crewBounds.y) + ") to (" +
                 std::to_string(crewBounds.width) + ", " + std::to_string(crewBounds.height) + ")");
    const platform::ScreenRect safe = screen->SafeArea();
    int labels = 0;
    for (const platform::UiDrawItem& item : platform::CollectUiScene(game->GetWorld(), *screen)) {
        // Name tags float over their racers by design while racing; once the race is decided they are gone.
        const platform::Canvas* canvas =
            item.source ? item.source->Owner().GetComponentInParent<platform::Canvas>() : nullptr;
        // An item without a source has no canvas and is checked like any other screen item.
        if (canvas && canvas->WorldAnchor()) {
            EXPECT_EQ(c.moment, Moment::Start) << "a name tag still shows over the result screen";
            continue;
        }
        const bool isText = item.kind == platform::UiDrawItem::Kind::Text;
        const bool wholeScreen = item.rect.width * item.rect.height >= 0.8f * static_cast<float>(c.width * c.height);
        // Backdrops over at least 80% of the screen and panels with alpha below 0.3 may lie over
        // the crew. On 720x1280 the limit is 737,280 of 921,600 square pixels. Text is checked
        // whatever its size or alpha.
        if (!isText && (wholeScreen || item.color.a < 0.3f)) continue;
        if (isText) ++labels;
        const std::string what = (isText ? "text \"" + item.text + "\"" : "panel") + " at (" +
                                 std::to_string(item.rect.x) + ", " + std::to_string(item.rect.y) + ") size (" +
                                 std::to_string(item.rect.width) + ", " + std::to_string(item.rect.height) + ")";
        // The half pixel on each side allows for rounding in the layout.
        EXPECT_GE(item.rect.x, safe.x - 0.5f) << what << " inside the safe area";
        EXPECT_GE(item.rect.y, safe.y - 0.5f) << what << " inside the safe area";
        EXPECT_LE(item.rect.x + item.rect.width, safe.x + safe.width + 0.5f) << what << " inside the safe area";
        EXPECT_LE(item.rect.y + item.rect.height, safe.y + safe.height + 0.5f) << what << " inside the safe area";
        if (isText) {
            EXPECT_LE(item.fontSizePixels, item.rect.height + 0.5f) << what << " fits its box";
        }
        // Tests the sample points themselves rather than their bounding box, so an item may reach
        // into the space between crew members.
        for (const platform::Vec2& p : crewPixels) EXPECT_FALSE(item.rect.Contains(p)) << what << " covers the crew";
    }
    // At least three texts must have been checked, otherwise an empty screen would pass the loop
    // above.
    EXPECT_GT(labels, 2) << "the screen shows its labels";
}

// Three moments on five screens, four driving wins and four wins off the centre line make 23
// cases.
std::vector<Case> Cases() {
    const platform::SafeAreaInsets none{0, 0, 0, 0};
    // Insets go left, bottom, right, top, so this is 60 at the bottom and 120 at the top, and the
    // next one suits a landscape screen with 120 on the left.
    const platform::SafeAreaInsets notch{0, 60, 0, 120};
    const platform::SafeAreaInsets sideNotch{120, 40, 60, 0};
    std::vector<Case> out;
    for (Moment m : {Moment::Start, Moment::Win, Moment::Loss}) {
        out.push_back({m, 720, 1280, none, 0});
        out.push_back({m, 1280, 720, none, 0});
        out.push_back({m, 540, 1200, none, 0});
        out.push_back({m, 720, 1280, notch, 0});
        out.push_back({m, 1280, 720, sideNotch, 0});
    }
    out.push_back({Moment::DrivingWin, 720, 1280, none, 0});
    out.push_back({Moment::DrivingWin, 1280, 720, none, 0});
    out.push_back({Moment::DrivingWin, 540, 1200, none, 0});
    out.push_back({Moment::DrivingWin, 720, 1280, notch, 0});
    // Stopping far to either side brings the crew near a finish post, where it could block the
    // camera's view.
    for (float x : {-12.5f, 12.5f}) {
        out.push_back({Moment::Win, 720, 1280, none, x});
        out.push_back({Moment::Win, 1280, 720, none, x});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFramingTest, ::testing::ValuesIn(Cases()));

}  // namespace
