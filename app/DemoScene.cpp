/*
 * Builds a playable race from primitives, code-made tones and widgets, and attaches the component
 * that runs it. BuildDemoScene creates the objects first, then fills a DemoRace with handles to
 * them and adds it last. From then on a finger-down starts the race, Update moves both racers
 * along a sine-shaped centre line, Finish shows the result, and the button's listener calls Reset
 * for the next round. The curve 6 * sin(z / 45) is written out in several places that have to
 * agree: the spline, the props and DemoRace::TrackX.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TouchService.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraNoise.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrackRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

// The road runs 20 units past the finish at 300, so a racer that oversteps the line on its last
// frame still stands on it.
constexpr float kTrackLength = 320.0f;
constexpr float kFinishZ = 300.0f;
// Half the road's width; steering stops 0.6 short of it, at 2.6 either side of the centre.
constexpr float kHalfWidth = 3.2f;

/// The demo's race rules: start on the first finger-down, run both racers to the line, show the result.
class DemoRace final : public platform::Component {
public:
    platform::Ref<platform::SceneObject> player, ai, startPanel, hud, resultPanel;
    platform::Ref<platform::Image> progress;
    platform::Ref<platform::Text> rank, resultText;
    platform::Ref<platform::VirtualCamera> camera;
    platform::Ref<platform::AudioSource> audio;
    platform::Ref<platform::AudioClip> winClip, loseClip, bumpClip;
    // World positions of the crates, copied from the builder; Update compares them with the
    // player's place by plain arithmetic.
    std::vector<Vec3> obstacles;

    // Reset dereferences player, ai and the three panels without a check, so those handles have to
    // be set before the component is enabled. Without a TouchService nothing calls Begin, and the
    // race stays on the start screen.
    void OnEnable() override {
        touch_ = GetWorld().Service<platform::TouchService>();
        if (touch_) listener_ = touch_->AddFingerDownListener([this](const platform::Finger&) { Begin(); });
        Reset();
    }
    void OnDisable() override {
        // The listener's lambda captures this, so it has to be removed before the component goes
        // away; clearing touch_ also turns steering off in Update.
        if (touch_) touch_->RemoveFingerDownListener(listener_);
        touch_ = nullptr;
    }
    void Reset() {
        running_ = ended_ = false;
        playerX_ = 0;
        aiPhase_ = 0;
        speed_ = aiSpeed_ = 0;
        Place(*player, 0, 0);
        Place(*ai, 1.6f, 0);
        startPanel->SetActive(true);
        hud->SetActive(false);
        resultPanel->SetActive(false);
        // The snap comes after Place, so the camera jumps to the player's new start instead of
        // trailing back from the finish.
        if (camera) camera->SnapToTarget();
    }
    void Update() override {
        if (!running_) return;
        const float dt = GetWorld().Time().deltaTime;
        // A screen delta of 100 shifts the player by 100 * 0.02 = 2 units. The clamp to -2.6..2.6
        // keeps the lateral offset on the road however long the drag.
        if (touch_) playerX_ = platform::Clamp(playerX_ + touch_->GetScreenDelta().x * 0.02f, -kHalfWidth + 0.6f, kHalfWidth - 0.6f);
        // Both speeds ramp up linearly to a cap: the player gains 12 per second and reaches 22
        // after about 1.8 s, the AI gains 11 and reaches 21 after about 1.9 s. A player who hits
        // nothing therefore wins; knocks are what give the race away.
        speed_ = std::min(speed_ + 12.0f * dt, 22.0f);
        aiSpeed_ = std::min(aiSpeed_ + 11.0f * dt, 21.0f);
        aiPhase_ += dt;
        // Progress along the track is kept in the objects' own z and read back here; x is derived
        // again from z and the lateral offset in Place.
        Vec3 p = player->Position(), a = ai->Position();
        // A knock needs the player within 0.6 along z and 1.0 sideways. The sideways test takes
        // the track centre at the player's z rather than the crate's, which over 0.6 units differs
        // by at most 0.6 * 6 / 45 = 0.08. At full speed one hit leaves 22 * 0.35 = 7.7. The AI is
        // not tested and rides through crates.
        for (Vec3 o : obstacles)
            if (std::fabs(o.z - p.z) < 0.6f && std::fabs(o.x - TrackX(p.z) - playerX_) < 1.0f) {
                speed_ *= 0.35f;  // a knock, as the real crews take
                if (audio && bumpClip) audio->PlayOneShot(bumpClip);
                if (camera) camera->SetNoiseAmplitudeGain(1.0f);
                shakeUntil_ = GetWorld().Time().time + 0.4;
            }
        // The shake set by a knock ends 0.4 s of world time later; a further knock moves the end
        // on.
        if (camera && GetWorld().Time().time > shakeUntil_) camera->SetNoiseAmplitudeGain(0);
        Place(*player, playerX_, p.z + speed_ * dt);
        // The AI weaves up to 1.8 to either side, one full swing taking 2 pi / 0.8, about 7.9 s.
        Place(*ai, 1.8f * std::sin(aiPhase_ * 0.8f), a.z + aiSpeed_ * dt);
        p = player->Position();
        a = ai->Position();
        // The bar follows the player alone: at z = 150 it stands at 150 / 300 = 0.5.
        progress->SetFillAmount(p.z / kFinishZ);
        rank->SetText(a.z > p.z ? "2nd" : "1st");
        // Both racers have moved before this test, so neither gains from being moved first. A dead
        // heat goes to the player, just as the rank shows 1st for equal z.
        if (p.z >= kFinishZ || a.z >= kFinishZ) Finish(p.z >= a.z);
    }

private:
    static float TrackX(float z) { return 6.0f * std::sin(z / 45.0f); }
    // 0.9 is half the capsules' height of 1.8, which puts their lower ends at ground level.
    static void Place(platform::SceneObject& o, float lateral, float z) { o.SetPosition({TrackX(z) + lateral, 0.9f, z}); }
    // Runs on finger-downs during a race too, where a new touch is just steering, hence the early
    // return while running.
    void Begin() {
        if (running_) return;
        if (ended_) return;  // the result screen's button starts the next race
        running_ = true;
        startPanel->SetActive(false);
        hud->SetActive(true);
    }
    void Finish(bool won) {
        running_ = false;
        ended_ = true;
        hud->SetActive(false);
        resultPanel->SetActive(true);
        resultText->SetText(won ? "You win!" : "You lose");
        if (audio && (won ? winClip : loseClip)) audio->PlayOneShot(won ? winClip : loseClip);
    }

    platform::TouchService* touch_ = nullptr;
    platform::TouchService::ListenerId listener_ = 0;
    bool running_ = false, ended_ = false;
    float playerX_ = 0, speed_ = 0, aiSpeed_ = 0, aiPhase_ = 0;
    double shakeUntil_ = 0;
};

// The material is created in the world's assets and returned by reference, so shapes can share
// one: grass colours both the ground and the tree crowns.
platform::Material& MakeMaterial(platform::World& world, const char* name, Color c) {
    auto& m = world.Assets().Create<platform::Material>(name);
    m.SetMainColor(c);
    return m;
}

// With a parent, position is relative to it; without one the object becomes a scene root and
// position is in world space.
platform::SceneObject& Shape(platform::Scene& scene, const char* name, platform::PrimitiveShape shape, Vec3 size,
                             Vec3 position, platform::Material& material, platform::SceneObject* parent = nullptr) {
    platform::SceneObject& o = parent ? parent->CreateChild(name) : scene.CreateRoot(name);
    o.SetLocalPosition(position);
    auto& r = o.AddComponent<platform::MeshRenderer>();
    r.SetShape(shape);
    r.SetSize(size);
    r.SetSharedMaterial(&material);
    return o;
}

platform::RectTransform& Rect(platform::SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    auto& rt = o.AddComponent<platform::RectTransform>();
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

platform::Text& Label(platform::SceneObject& parent, const char* name, const char* text, float size, Vec2 anchor,
                      Vec2 position, Color color = {1, 1, 1, 1}) {
    platform::SceneObject& o = parent.CreateChild(name);
    Rect(o, anchor, anchor, position, {680, size * 1.6f});
    auto& t = o.AddComponent<platform::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    return t;
}

platform::AudioClip& Tone(platform::World& world, const char* name, float startHz, float endHz, float seconds) {
    // Made in code so that the demo needs no files.
    constexpr int kRate = 22050;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(samples.size());
        phase += 2.0 * platform::kPi * (startHz + (endHz - startHz) * t) / kRate;
        samples[i] = static_cast<int16_t>(9000.0 * std::sin(phase) * (1.0f - t));
    }
    auto& clip = world.Assets().Create<platform::AudioClip>(name);
    clip.SetSamples(std::move(samples), kRate);
    return clip;
}

}  // namespace

platform::Scene& BuildDemoScene(platform::World& world) {
    platform::Scene& scene = world.CreateScene("Demo");
    auto& grass = MakeMaterial(world, "DemoGrass", {0.36f, 0.62f, 0.3f, 1});
    auto& road = MakeMaterial(world, "DemoRoad", {0.3f, 0.31f, 0.34f, 1});
    auto& kerbWhite = MakeMaterial(world, "DemoKerbWhite", {0.95f, 0.95f, 0.95f, 1});
    auto& kerbRed = MakeMaterial(world, "DemoKerbRed", {0.85f, 0.16f, 0.14f, 1});
    auto& blue = MakeMaterial(world, "DemoPlayer", {0.2f, 0.45f, 0.95f, 1});
    auto& red = MakeMaterial(world, "DemoAi", {0.95f, 0.35f, 0.2f, 1});
    auto& crate = MakeMaterial(world, "DemoCrate", {0.85f, 0.6f, 0.25f, 1});
    auto& dark = MakeMaterial(world, "DemoDark", {0.12f, 0.12f, 0.14f, 1});

    platform::SceneObject& sun = scene.CreateRoot("Sun");
    sun.SetLocalEulerAngles({50, -30, 0});
    sun.AddComponent<platform::DirectionalLight>();

    Shape(scene, "Ground", platform::PrimitiveShape::Plane, {600, 1, 800}, {0, 0, 250}, grass);

    platform::SceneObject& track = scene.CreateRoot("Track");
    auto& spline = track.AddComponent<platform::SplinePath>();
    std::vector<platform::SplinePoint> points;
    // Samples the centre line at z = -20, 0, ..., 320, which makes 18 points; the road begins
    // behind the racers' start at z = 0. The formula has to match TrackX, or the racers would
    // leave the drawn road.
    for (float z = -20; z <= kTrackLength; z += 20) points.push_back(platform::SplinePoint::At({6.0f * std::sin(z / 45.0f), 0, z}));
    spline.SetPoints(points);
    auto& trackRenderer = track.AddComponent<platform::TrackRenderer>();
    trackRenderer.SetWidth(2 * kHalfWidth);
    trackRenderer.SetMaterials(&road, &kerbWhite, &kerbRed);

    Shape(scene, "FinishLine", platform::PrimitiveShape::Box, {2 * kHalfWidth + 1, 0.1f, 1.2f},
          {6.0f * std::sin(kFinishZ / 45.0f), 0.05f, kFinishZ}, kerbWhite);
    // The posts stand 3.2 + 0.8 = 4 units from the centre line, just outside the road.
    for (float side : {-1.0f, 1.0f})
        Shape(scene, "FinishPost", platform::PrimitiveShape::Cylinder, {0.3f, 4, 0.3f},
              {6.0f * std::sin(kFinishZ / 45.0f) + side * (kHalfWidth + 0.8f), 2, kFinishZ}, dark);

    std::vector<Vec3> obstacles;
    // Eight crates from z = 35 to 245, 30 apart, take three lanes in turn: i = 1 gives (1 - 1) *
    // 1.8 = 0, i = 2 gives 1.8 and i = 3 gives -1.8. These lie within the steering range of 2.6,
    // so a crate can be hit and still leaves room to pass.
    for (int i = 1; i <= 8; ++i) {
        float z = 30.0f * static_cast<float>(i) + 5.0f;
        float lateral = (i % 3 - 1) * 1.8f;
        Vec3 p{6.0f * std::sin(z / 45.0f) + lateral, 0.5f, z};
        Shape(scene, "Crate", platform::PrimitiveShape::Box, {1, 1, 1}, p, crate);
        obstacles.push_back(p);
    }
    // Trees alternate between the two sides every 14 units, 7.2 to 9.2 from the centre line and so
    // beyond the finish posts.
    for (int i = 0; i < 24; ++i) {
        float z = 14.0f * static_cast<float>(i);
        float side = i % 2 ? 1.0f : -1.0f;
        Vec3 base{6.0f * std::sin(z / 45.0f) + side * (kHalfWidth + 4.0f + static_cast<float>(i % 3)), 0, z};
        Shape(scene, "Trunk", platform::PrimitiveShape::Cylinder, {0.4f, 2, 0.4f}, base + Vec3{0, 1, 0}, crate);
        Shape(scene, "Crown", platform::PrimitiveShape::Sphere, {2.2f, 2.4f, 2.2f}, base + Vec3{0, 2.8f, 0}, grass);
    }

    // The root carries no mesh of its own; moving it, as DemoRace::Place does, carries both
    // capsules along.
    auto racer = [&](const char* name, platform::Material& body) -> platform::SceneObject& {
        platform::SceneObject& root = scene.CreateRoot(name);
        Shape(scene, "Front", platform::PrimitiveShape::Capsule, {0.7f, 1.8f, 0.7f}, {0, 0, 0.6f}, body, &root);
        Shape(scene, "Back", platform::PrimitiveShape::Capsule, {0.7f, 1.8f, 0.7f}, {0, 0, -0.6f}, body, &root);
        return root;
    };
    platform::SceneObject& player = racer("Player", blue);
    platform::SceneObject& ai = racer("AiPlayer", red);

    platform::SceneObject& cameraObject = scene.CreateRoot("MainCamera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<platform::Camera>();
    platform::SceneObject& rig = scene.CreateRoot("RaceCamera");
    auto& vcam = rig.AddComponent<platform::VirtualCamera>();
    vcam.SetFollow(&player);
    vcam.SetLookAt(&player);
    rig.AddComponent<platform::CameraNoise>();

    platform::SceneObject& ui = scene.CreateRoot("UI");
    ui.AddComponent<platform::Canvas>();
    platform::SceneObject& start = ui.CreateChild("StartScreen");
    start.AddComponent<platform::RectTransform>().Stretch();
    start.AddComponent<platform::Image>().SetColor({0, 0, 0, 0.35f});
    Label(start, "Title", "RACER", 110, {0.5f, 0.68f}, {0, 0}, {1, 0.85f, 0.2f, 1});
    Label(start, "Prompt", "Tap to start", 56, {0.5f, 0.42f}, {0, 0});
    Label(start, "Hint", "drag sideways to steer", 32, {0.5f, 0.36f}, {0, 0}, {0.9f, 0.9f, 0.9f, 1});

    platform::SceneObject& hud = ui.CreateChild("InGamePanel");
    hud.AddComponent<platform::RectTransform>().Stretch({24, 24}, {24, 60});
    Label(hud, "Level", "Level 1", 44, {0.5f, 1}, {0, -30});
    platform::SceneObject& barBack = hud.CreateChild("ProgressBack");
    Rect(barBack, {0.1f, 1}, {0.9f, 1}, {0, -100}, {0, 28});
    barBack.AddComponent<platform::Image>().SetColor({0, 0, 0, 0.45f});
    platform::SceneObject& bar = barBack.CreateChild("Progress");
    // Leaves a 4-unit rim of the dark back visible around the fill.
    bar.AddComponent<platform::RectTransform>().Stretch({4, 4}, {4, 4});
    auto& fill = bar.AddComponent<platform::Image>();
    fill.SetColor({0.3f, 0.9f, 0.4f, 1});
    fill.SetImageType(platform::Image::Type::Filled);
    fill.SetFillAmount(0);
    auto& rank = Label(hud, "Rank", "1st", 64, {1, 1}, {-20, -180}, {1, 0.85f, 0.2f, 1});
    // Puts the pivot on the right edge, so the 680-wide box ends 20 units inside the HUD's right
    // edge; a centred pivot would push half of it past that edge.
    rank.Owner().GetComponent<platform::RectTransform>()->SetPivot({1, 0.5f});
    rank.SetAlignment(platform::TextAnchor::MiddleRight);

    platform::SceneObject& result = ui.CreateChild("ResultScreen");
    result.AddComponent<platform::RectTransform>().Stretch();
    result.AddComponent<platform::Image>().SetColor({0, 0, 0, 0.45f});
    auto& resultText = Label(result, "Result", "You win!", 96, {0.5f, 0.62f}, {0, 0}, {1, 0.85f, 0.2f, 1});
    platform::SceneObject& next = result.CreateChild("NextButton");
    Rect(next, {0.5f, 0.4f}, {0.5f, 0.4f}, {0, 0}, {420, 120});
    auto& nextImage = next.AddComponent<platform::Image>();
    nextImage.SetColor({0.2f, 0.7f, 0.35f, 1});
    auto& button = next.AddComponent<platform::Button>();
    button.SetTargetGraphic(&nextImage);
    Label(next, "Label", "Next race", 52, {0.5f, 0.5f}, {0, 0});

    platform::SceneObject& rules = scene.CreateRoot("DemoRace");
    auto& audio = rules.AddComponent<platform::AudioSource>();
    auto race = std::make_unique<DemoRace>();
    race->player = &player;
    race->ai = &ai;
    race->startPanel = &start;
    race->hud = &hud;
    race->resultPanel = &result;
    race->progress = &fill;
    race->rank = &rank;
    race->resultText = &resultText;
    race->camera = &vcam;
    race->audio = &audio;
    race->winClip = &Tone(world, "DemoWin", 520, 1040, 0.6f);
    race->loseClip = &Tone(world, "DemoLose", 400, 180, 0.6f);
    race->bumpClip = &Tone(world, "DemoBump", 160, 90, 0.2f);
    race->obstacles = obstacles;
    // The object handed over was created as a DemoRace above, which is what makes this downcast
    // valid; race itself is empty after the move.
    DemoRace& raceRef = static_cast<DemoRace&>(rules.AddComponent(std::move(race)));
    platform::Ref<DemoRace> raceHandle(&raceRef);
    // The listener runs after this function has returned, so it captures the handle by value and
    // tests it before use.
    button.OnClick().AddListener([raceHandle] {
        if (raceHandle) raceHandle->Reset();
    });
    return scene;
}

}  // namespace app
