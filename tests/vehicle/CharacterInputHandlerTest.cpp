#include "vehicle/CharacterInputHandler.h"

#include <gtest/gtest.h>

#include "platform/reflect/FieldAccess.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "host/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/FindComponents.h"
#include "platform/core/Orientation.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/JoystickView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiScene.h"

using platform::Quat;
using platform::Vec3;
using ZentroFramework::Events::GameEvent;

namespace {

/// Sets the handler's authored references as a scene would.
void Wire(CharacterInputHandler& handler, platform::CharacterController* controller, platform::Joystick* joystick,
          GameEvent* started, GameEvent* ended) {
    platform::FieldAccess fields(handler);
    EXPECT_TRUE(fields.Set("controller", controller).Ok());
    EXPECT_TRUE(fields.Set("joystick", joystick).Ok());
    EXPECT_TRUE(fields.Set("onGameStart", started).Ok());
    EXPECT_TRUE(fields.Set("onGameEnded", ended).Ok());
}

constexpr float kFrame = 1.0f / 60.0f;

/// A character with a controller and the handler, a joystick driven by code, a main camera and the two race
/// events; without a physics world the controller moves freely and is always airborne.
class CharacterInputHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = &cameraObject.AddComponent<platform::Camera>();
        controller = &hero.AddComponent<platform::CharacterController>();
        handler = &hero.AddComponent<CharacterInputHandler>();
        Wire(*handler, controller, stick, &started, &ended);
        world.Frame(kFrame);  // the handler starts
    }

    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }
    [[nodiscard]] Vec3 Position() const { return hero.Position(); }
    /// The horizontal part of the character's position.
    [[nodiscard]] Vec3 Flat() const { return {hero.Position().x, 0, hero.Position().z}; }

    platform::World world;
    GameEvent& started = world.Assets().Create<GameEvent>("onGameStarted");
    GameEvent& ended = world.Assets().Create<GameEvent>("onGameEnded");
    platform::SceneObject& cameraObject = world.CreateObject("Main Camera");
    platform::Joystick* stick = &world.CreateObject("Stick").AddComponent<platform::Joystick>();
    platform::SceneObject& hero = world.CreateObject("Hero");
    platform::CharacterController* controller = nullptr;
    CharacterInputHandler* handler = nullptr;
    platform::Camera* camera = nullptr;
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(CharacterInputHandlerTest, TheDefaultsAndTheMainCameraAreInPlaceAtStart) {
    EXPECT_EQ(handler->MovementSpeed(), 2.0f);
    EXPECT_EQ(handler->RotationSpeed(), 0.3f);
    EXPECT_EQ(handler->AllowPlayerRotation(), 0.1f);
    EXPECT_EQ(handler->VerticalVelocity(), 0.0f);
    EXPECT_EQ(handler->ViewCamera(), camera);
}

TEST_F(CharacterInputHandlerTest, TheStickMustBePushedPastTheSquaredThresholdToWalkOrTurn) {
    struct Case {
        float h, v;
        bool walks;
    };
    const std::vector<Case> cases = {
        {0, 0, false},
        {0.1f, 0.3f, false},       // 0.01 + 0.09 is exactly 0.1 in single precision
        {0, 0.316227764f, false},  // sqrt(0.1) squared is exactly 0.1 too
        {0.3f, 0, false},          // 0.09
        {0, 0.3163f, true},        // just past sqrt(0.1)
        {0.2f, 0.25f, true},       // 0.1025
        {-1, 0, true},
    };
    ASSERT_EQ(0.1f * 0.1f + 0.3f * 0.3f, 0.1f);
    ASSERT_EQ(0.316227764f * 0.316227764f, 0.1f);
    started.Raise();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " v " << c.v);
        hero.SetPosition({0, 0, 0});
        hero.SetRotation(Quat::Euler(0, 45, 0));
        stick->SetAxes(c.h, c.v);
        const float fallingBefore = handler->VerticalVelocity();
        Frames(1);
        EXPECT_EQ(Flat() != Vec3{}, c.walks);
        EXPECT_EQ(hero.Rotation() != Quat::Euler(0, 45, 0), c.walks);
        // Gravity applies either way.
        EXPECT_EQ(handler->VerticalVelocity(), fallingBefore - 1);
        EXPECT_LT(Position().y, 0.0f);
    }
}

TEST_F(CharacterInputHandlerTest, WalksAlongTheCameraViewLaidFlatAtMovementSpeed) {
    struct Case {
        float cameraYaw;
        float h, v;
        Vec3 direction;  // of the walk, in the world
    };
    const std::vector<Case> cases = {
        {0, 0, 1, {0, 0, 1}},   // camera along +z, stick up: along +z
        {0, 1, 0, {1, 0, 0}},   // stick right: the camera's right
        {90, 0, 1, {1, 0, 0}},  // camera along +x
        {90, 1, 0, {0, 0, -1}},
        {180, 0, -1, {0, 0, 1}},  // stick down, camera along -z
        {0, 0.6f, 0.8f, {0.6f, 0, 0.8f}},
    };
    started.Raise();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.cameraYaw << " h " << c.h << " v " << c.v);
        cameraObject.SetRotation(Quat::Euler(0, c.cameraYaw, 0));
        hero.SetPosition({0, 0, 0});
        stick->SetAxes(c.h, c.v);
        Frames(30);
        const Vec3 expected = c.direction * (handler->MovementSpeed() * kFrame * 30);
        ExpectNear(Flat(), expected, 1e-4f);
        EXPECT_NEAR(Flat().Magnitude(), 2.0f * kFrame * 30, 1e-4f) << "a full deflection walks at movementSpeed";
    }
}

TEST_F(CharacterInputHandlerTest, ATiltedCameraDoesNotSlowTheWalk) {
    started.Raise();
    for (float pitch : {0.0f, 30.0f, 60.0f, 85.0f, -40.0f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        cameraObject.SetRotation(Quat::Euler(pitch, 0, 0));
        hero.SetPosition({0, 0, 0});
        stick->SetAxes(0, 1);
        Frames(10);
        ExpectNear(Flat(), {0, 0, 2.0f * kFrame * 10}, 1e-4f);
    }
}

TEST_F(CharacterInputHandlerTest, TurnsTowardTheWalkClosingThirtyPercentOfTheAngleEachFrame) {
    hero.SetRotation(Quat::Euler(0, 90, 0));  // facing +x
    stick->SetAxes(0, 1);                     // walk along +z
    started.Raise();
    float expectedAngle = 90;
    for (int frame = 1; frame <= 5; ++frame) {
        Frames(1);
        expectedAngle *= 0.7f;
        EXPECT_NEAR(platform::Angle(hero.Rotation(), Quat::Identity()), expectedAngle, 0.05f) << "frame " << frame;
        // The turn stays about the vertical: the character never leans.
        EXPECT_NEAR(hero.Up().y, 1.0f, 1e-5f);
    }
}

TEST_F(CharacterInputHandlerTest, NothingMovesBeforeTheFirstStartAndEverythingStopsAtTheEnd) {
    stick->SetAxes(0, 1);
    Frames(20);
    EXPECT_EQ(Position(), Vec3{}) << "not even gravity before the start";
    EXPECT_EQ(handler->VerticalVelocity(), 0.0f);

    started.Raise();
    Frames(5);
    const Vec3 moving = Position();
    EXPECT_GT(moving.z, 0.0f);
    EXPECT_LT(moving.y, 0.0f);

    ended.Raise();
    const Vec3 stopped = Position();
    Frames(10);
    EXPECT_EQ(Position(), stopped);
    started.Raise();  // a second start does not revive the control
    Frames(10);
    EXPECT_EQ(Position(), stopped);
}

TEST_F(CharacterInputHandlerTest, TenAirborneFramesFallElevenFrameTimes) {
    started.Raise();
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.02f}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        auto& body = world.CreateObject("Faller");
        auto& mover = body.AddComponent<platform::CharacterController>();
        auto& falling = body.AddComponent<CharacterInputHandler>();
        Wire(falling, &mover, stick, &started, &ended);
        world.Frame(dt);  // starts; the start event has already passed, so it waits for the next one
        started.Raise();
        const float y0 = body.Position().y;
        Frames(10, dt);
        EXPECT_NEAR(y0 - body.Position().y, 11 * dt, 1e-5f);
        EXPECT_EQ(falling.VerticalVelocity(), -10.0f);
    }
}

TEST(CharacterInputHandlerOnGroundTest, GravityIsNeverResetSoTheLandingSpeedReturnsAtOnceOffAnEdge) {
    platform::World world;
    platform::PhysicsWorld physics(world);
    auto& started = world.Assets().Create<GameEvent>("onGameStarted");
    auto& ground = world.CreateObject("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<platform::BoxCollider>().SetSize({10, 1, 10});
    auto& hero = world.CreateObject("Hero");
    hero.SetPosition({0, 3, 0});
    auto& controller = hero.AddComponent<platform::CharacterController>();
    auto& handler = hero.AddComponent<CharacterInputHandler>();
    auto& stick = world.CreateObject("Stick").AddComponent<platform::Joystick>();
    Wire(handler, &controller, &stick, &started, nullptr);
    world.Frame(kFrame);
    started.Raise();

    int frames = 0;
    while (!controller.IsGrounded() && frames < 600) {
        world.Frame(kFrame);
        ++frames;
    }
    ASSERT_TRUE(controller.IsGrounded());
    const float landing = handler.VerticalVelocity();
    EXPECT_LT(landing, -1.0f);
    world.RunFrames(30, kFrame);
    EXPECT_TRUE(controller.IsGrounded());
    EXPECT_EQ(handler.VerticalVelocity(), landing) << "standing neither adds nor resets";
    EXPECT_NEAR(hero.Position().y, 1.0f + controller.SkinWidth(), 0.05f);

    // Off the edge: the first airborne frame already falls with the landing speed plus one step.
    hero.SetPosition({20, 1.2f, 0});
    world.Frame(kFrame);  // this frame's move leaves the ground
    ASSERT_FALSE(controller.IsGrounded());
    const float y0 = hero.Position().y;
    world.Frame(kFrame);
    EXPECT_NEAR(y0 - hero.Position().y, -(landing - 1) * 0.2f * kFrame, 1e-4f);
}

namespace {

/// The shipped free-roam scene, run headless on a 720 x 1280 screen with the game's touch service and physics.
class FreeRoamSceneTest : public ::testing::Test {
protected:
    FreeRoamSceneTest() : FreeRoamSceneTest(GameHost::Mode::Headless) {}
    explicit FreeRoamSceneTest(GameHost::Mode mode) : game(Options(mode)) {}
    static GameHost::Options Options(GameHost::Mode mode) {
        GameHost::Options o;
        o.mode = mode;
        o.contentDir = RACER_CONTENT_DIR;
        return o;
    }
    void SetUp() override {
        platform::content::ContentErrors errors;
        scene = game.Loader().LoadScene("FreeRoam", -1, errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        ASSERT_NE(scene, nullptr);
        Frames(2);
        for (auto* h : platform::FindComponents<CharacterInputHandler>(game.GetWorld())) walker = &h->Owner();
        for (auto* v : platform::FindComponents<platform::JoystickView>(game.GetWorld())) view = v;
        ASSERT_NE(walker, nullptr);
        ASSERT_NE(view, nullptr);
    }
    void Frames(int n) { game.GetWorld().RunFrames(n, kFrame); }
    /// The stick and the knob the view draws; the scene authors both.
    [[nodiscard]] platform::Joystick& Stick() const { return *Present(view->Stick()); }
    [[nodiscard]] platform::RectTransform& Knob() const { return *Present(view->Knob()); }
    template <class T>
    static T* Present(T* p) {
        if (!p) {
            ADD_FAILURE() << "the scene's joystick view lacks a reference";
            std::abort();
        }
        return p;
    }

    GameHost game;
    platform::Scene* scene = nullptr;
    platform::SceneObject* walker = nullptr;
    platform::JoystickView* view = nullptr;
};

// The yard on the windowed host's services (its camera rig runs) without a window.
class FreeRoamOnScreenTest : public FreeRoamSceneTest {
protected:
    FreeRoamOnScreenTest() : FreeRoamSceneTest(GameHost::Mode::Windowed) {}
    /// Where the frame's camera draws `world`, in normalised device coordinates (inside the screen: both in -1..1).
    [[nodiscard]] platform::Vec2 OnScreen(Vec3 world) {
        const platform::Camera* camera = platform::FindRenderingCamera(game.GetWorld());
        if (!camera) {
            ADD_FAILURE() << "the yard has no camera";
            return {9, 9};
        }
        const Vec3 ndc =
            (camera->ProjectionMatrix(platform::Screen::Of(game.GetWorld()).Aspect()) * camera->ViewMatrix())
                .TransformPointProjective(world);
        return {ndc.x, ndc.y};
    }
};

}  // namespace

TEST_F(FreeRoamSceneTest, ATapStartsTheControlAndDraggingTheDrawnStickUpWalksAwayFromTheCamera) {
    const Vec3 spawn = walker->Position();
    Frames(30);
    EXPECT_EQ(walker->Position(), spawn) << "idle until the race starts";

    game.Touch().PressFinger(0, {360, 900});  // the start tap, away from the stick
    Frames(1);
    game.Touch().ReleaseFinger(0);
    Frames(60);
    const Vec3 landed = walker->Position();
    EXPECT_LT(landed.y, spawn.y) << "dropped onto the ground";
    EXPECT_NEAR(landed.x, spawn.x, 1e-4f);
    EXPECT_NEAR(landed.z, spawn.z, 1e-4f);

    const platform::Vec2 centre = Stick().Area().Center();
    EXPECT_TRUE(Stick().Area().Contains(centre));
    game.Touch().PressFinger(1, centre);
    Frames(1);
    game.Touch().MoveFinger(1, {centre.x, centre.y + 400});  // far past the rim: full deflection, straight up
    Frames(60);
    EXPECT_NEAR(Stick().Vertical(), 1.0f, 1e-5f);
    EXPECT_NEAR(Knob().AnchoredPosition().y, view->Travel(), 1e-3f) << "the knob is drawn at the rim";
    const Vec3 walked = walker->Position();
    // The camera looks along +z and down: up on the stick walks along +z at the authored speed, one second.
    EXPECT_NEAR(walked.z - landed.z, 4.0f * 59 * kFrame, 0.1f);
    EXPECT_NEAR(walked.x, landed.x, 0.01f);
    EXPECT_NEAR(platform::Angle(walker->Rotation(), Quat::Identity()), 0.0f, 0.5f) << "faces the walk";
    // What the screen shows: the base where the stick listens, the knob drawn at the top of its travel.
    const auto* knobImage = Knob().Owner().GetComponent<platform::Image>();
    const auto* baseImage = view->Owner().GetComponent<platform::Image>();
    int drawn = 0;
    for (const auto& item : platform::CollectUiScene(game.GetWorld(), platform::Screen::Of(game.GetWorld()))) {
        if (item.source == baseImage) {
            ++drawn;
            EXPECT_EQ(item.rect.Center(), centre);
            EXPECT_EQ(item.rect.width, Stick().Area().width);
        }
        if (item.source == knobImage) {
            ++drawn;
            EXPECT_NEAR(item.rect.Center().x, centre.x, 1e-3f);
            EXPECT_NEAR(item.rect.Center().y, centre.y + view->Travel(), 1e-3f);  // one pixel per unit at 720 x 1280
        }
    }
    EXPECT_EQ(drawn, 2) << "both parts of the stick are drawn";

    game.Touch().ReleaseFinger(1);
    Frames(2);
    const Vec3 released = walker->Position();
    Frames(30);
    EXPECT_NEAR(Distance(walker->Position(), released), 0.0f, 1e-4f) << "the stick springs back: no more walking";
    EXPECT_EQ(Knob().AnchoredPosition(), (platform::Vec2{0, 0}));
}

// A portrait screen sees only the middle of the yard: the camera goes with the walker to every wall.
TEST_F(FreeRoamOnScreenTest, TheWalkerStaysOnScreenWhereverTheStickTakesIt) {
    game.Touch().PressFinger(0, {360, 900});  // the start tap, away from the stick
    Frames(1);
    game.Touch().ReleaseFinger(0);
    Frames(30);
    const platform::Vec2 centre = Stick().Area().Center();
    struct Case {
        const char* towards;
        platform::Vec2 push;  // screen pixels from the stick's centre, far past its rim
    };
    for (const Case c : {Case{"the left wall", {-400, 0}}, Case{"the far wall", {0, 400}},
                         Case{"the right wall", {400, 0}}, Case{"the near wall", {0, -400}}}) {
        SCOPED_TRACE(c.towards);
        const Vec3 from = walker->Position();
        game.Touch().PressFinger(1, centre);
        Frames(1);
        game.Touch().MoveFinger(1, centre + c.push);
        Frames(8 * 60);  // 32 m at 4 m/s: across the 40 m yard from its middle, into the wall
        game.Touch().ReleaseFinger(1);
        Frames(60);  // the camera settles
        EXPECT_GT(Distance(walker->Position(), from), 15.0f) << "walked to the wall";
        const platform::Vec2 drawn = OnScreen(walker->Position());
        EXPECT_LT(std::fabs(drawn.x), 1.0f) << "x " << walker->Position().x;
        EXPECT_LT(std::fabs(drawn.y), 1.0f) << "z " << walker->Position().z;
    }
}
