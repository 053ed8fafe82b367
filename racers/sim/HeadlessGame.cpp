/*
 * Assembles a world and its services in a fixed order, loads the main scene and one level into it,
 * and takes everything down in reverse. With physics timing on, two probes registered on either
 * side of the physics system share a start time and a running total kept in the game. The
 * constructor must finish before a level is loaded, because loading goes through the content
 * loader and the project it read.
 */
#include "racers/sim/HeadlessGame.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/DirectorySource.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenSystem.h"

/// Marks the start or the end of the physics step: systems run their fixed steps in the order they were added.
class HeadlessGame::StepProbe final : public platform::System {
public:
    StepProbe(HeadlessGame& game, bool start) : game_(game), start_(start) {}
    // The opening probe stores the time and the closing one adds the difference, so the total
    // grows with each fixed step and both must be registered as a pair. A steady clock keeps
    // wall-clock adjustments out of the sum.
    void FixedStep(float) override {
        const auto now = std::chrono::steady_clock::now();
        if (start_) game_.stepStart_ = now;
        else game_.physicsSeconds_ += std::chrono::duration<double>(now - game_.stepStart_).count();
    }

private:
    HeadlessGame& game_;
    bool start_;
};

namespace {

platform::WorldOptions WorldOptionsFor(const HeadlessGame::Options& options) {
    platform::WorldOptions w;
    w.seed = options.seed;
    w.fixedDeltaTime = options.fixedDeltaTime;
    return w;
}

}  // namespace

// Registration order matters here: physics goes between the two probes, and touch after them, so
// the time spent in touch's fixed step is not counted as physics.
HeadlessGame::HeadlessGame(const Options& options) : world_(WorldOptionsFor(options)) {
    if (options.timePhysics) {
        probeBefore_ = std::make_unique<StepProbe>(*this, true);
        world_.AddSystem(probeBefore_.get());
    }
    physics_ = platform::PhysicsWorld::Install(world_);
    if (options.timePhysics) {
        probeAfter_ = std::make_unique<StepProbe>(*this, false);
        world_.AddSystem(probeAfter_.get());
    }
    world_.AddSystem(&touch_);
    world_.SetService<platform::TouchService>(&touch_);
    tweens_ = std::make_unique<platform::TweenSystem>(world_);
    animation_ = std::make_unique<platform::AnimationSystem>(world_);
    loader_ = std::make_unique<platform::content::ContentLoader>(
        world_, std::make_shared<platform::content::DirectorySource>(options.contentDir));
    // Queries look layers up by name ("Interactable"): the engine's names are the project's.
    for (int layer = 0; layer < platform::kLayerCount; ++layer)
        if (std::string name = loader_->Project().LayerName(layer); !name.empty()) platform::LayerNames::Set(layer, name);
}

HeadlessGame::~HeadlessGame() {
    // Components still reach the services while their scenes go down.
    for (platform::Scene* scene : world_.Scenes()) world_.UnloadScene(*scene);
    // From here on the order mirrors the constructor. The probes and the touch system are
    // registered by raw pointer, so they are taken out of the world before their memory goes.
    loader_.reset();
    animation_.reset();
    tweens_.reset();
    world_.SetService<platform::TouchService>(nullptr);
    world_.RemoveSystem(&touch_);
    if (probeAfter_) world_.RemoveSystem(probeAfter_.get());
    physics_.reset();
    if (probeBefore_) world_.RemoveSystem(probeBefore_.get());
}

double HeadlessGame::PhysicsSeconds() const { return physicsSeconds_; }

HeadlessGame::LevelLoad HeadlessGame::LoadLevel(int level) {
    LevelLoad result;
    // Fills in the status and returns a copy of the result with the errors gathered so far, so
    // messages must be pushed before this is called.
    auto fail = [&result](LevelLoad::Status status) {
        result.status = status;
        return result;
    };
    for (const auto& e : loader_->ProjectErrors()) result.errors.push_back(e.ToString());
    if (!result.errors.empty()) return fail(LevelLoad::Status::ContentErrors);
    const std::string levelScene = "Level" + std::to_string(level);
    const auto& project = loader_->Project();
    const int mainIndex = project.BuildIndexOf("Game");
    const int levelIndex = project.BuildIndexOf(levelScene);
    if (mainIndex < 0) {
        result.errors.push_back("the build's scene list has no main scene \"Game\"");
        return fail(LevelLoad::Status::ContentErrors);
    }
    if (levelIndex < 0) {
        result.errors.push_back("no level " + std::to_string(level) + ": the build's scene list has no scene \"" +
                                levelScene + "\"");
        return fail(LevelLoad::Status::UnknownLevel);
    }
    // The main scene goes first. If the level then fails, the main scene stays in the world until
    // the destructor unloads it.
    for (const auto& [name, index] : {std::pair{std::string("Game"), mainIndex}, std::pair{levelScene, levelIndex}}) {
        platform::content::ContentErrors contentErrors;
        if (!loader_->LoadScene(name, index, contentErrors)) {
            for (const auto& e : contentErrors) result.errors.push_back(e.ToString());
            // A failed load without messages still gets a line, so a caller that prints the errors
            // has something to show.
            if (contentErrors.empty()) result.errors.push_back("scene \"" + name + "\" could not be loaded");
            return fail(LevelLoad::Status::ContentErrors);
        }
    }
    return result;
}
