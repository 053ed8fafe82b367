/*
 * Builds one world with its physics, input, content, settings, haptics, web and analytics parts,
 * and loads scenes into it. The mode and the options decide which optional parts exist; those left
 * out are null and register no service. Construction order matters, because systems run in the
 * order they were added and later parts hold references to earlier ones. Level loading ends in
 * LoadScenes, which brings in the main scene and then the level's. Teardown unloads the scenes,
 * gives queued reports a short time to leave, and then lets the members go.
 */
#include "host/GameHost.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "host/PostBatchSender.h"
#include "levels/LevelLoader.h"
#include "levels/LevelSystem.h"
#include "platform/analytics/AnalyticsQueue.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AnalyticsUploader.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/IdleMotion.h"
#include "platform/audio/AudioOutput.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/DirectorySource.h"
#include "platform/content/SceneManager.h"
#include "platform/haptics/BrowserHapticService.h"
#include "platform/haptics/RecordingHapticService.h"
#include "platform/log/Logger.h"
#include "platform/net/WebRequestService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SettingsPath.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiEventSystem.h"

/// Marks the start or the end of the physics step: systems run their fixed steps in the order they were added.
class GameHost::StepProbe final : public platform::System {
public:
    // Registers itself with the host's world, so that world must already exist. Where a probe is
    // built relative to the physics world decides which side of the physics step it runs on.
    StepProbe(GameHost& host, bool start) : host_(host), start_(start), system_(host.world_.AddSystem(*this)) {}
    void FixedStep(float) override {
        const auto now = std::chrono::steady_clock::now();
        // The start probe stores the time and the end probe adds the difference, so two steps that
        // take 2 ms and 3 ms leave a total of 0.005 seconds.
        if (start_) host_.stepStart_ = now;
        else host_.physicsSeconds_ += std::chrono::duration<double>(now - host_.stepStart_).count();
    }

private:
    GameHost& host_;
    bool start_;
    platform::SystemRegistration system_;
};

namespace {

platform::WorldOptions WorldOptionsFor(const GameHost::Options& options) {
    platform::WorldOptions w;
    w.seed = options.seed;
    w.fixedDeltaTime = options.fixedDeltaTime;
    return w;
}

std::shared_ptr<const platform::content::ContentSource> SourceFor(const GameHost::Options& options) {
    // A source given in the options wins, and the content directory is then ignored.
    if (options.contentSource) return options.contentSource;
    return std::make_shared<platform::content::DirectorySource>(options.contentDir);
}

bool Windowed(const GameHost::Options& options) { return options.mode == GameHost::Mode::Windowed; }

std::unique_ptr<platform::Screen> ScreenFor(const GameHost::Options& options) {
    if (!Windowed(options)) return nullptr;
    auto screen = std::make_unique<platform::Screen>();
    screen->SetSafeAreaInsets(options.insets);
    return screen;
}

/// The settings file of a run, or empty when the run has no file-backed settings.
std::string SettingsFileFor(const GameHost::Options& options) {
    // An empty name also decides where analytics go: AnalyticsQueueFor then skips the file and
    // keeps the queue in memory.
    if ((!Windowed(options) && !options.settings) || options.settingsInMemory) return "";
    return platform::ResolveSettingsPath(options.settingsPath).string();
}

std::unique_ptr<platform::SettingsStore> SettingsFor(const GameHost::Options& options,
                                                     std::vector<std::string>& notices) {
    if (!Windowed(options) && !options.settings) return nullptr;
    if (options.settingsInMemory) return std::make_unique<platform::MemorySettingsStore>();
    auto opened = platform::SqliteSettingsStore::Open(SettingsFileFor(options));
    // A problem while opening becomes a notice for the caller and does not stop the host from
    // being built.
    if (!opened.error.empty()) notices.push_back(opened.error);
    return std::move(opened.store);
}

std::unique_ptr<platform::analytics::AnalyticsQueue> AnalyticsQueueFor(const GameHost::Options& options,
                                                                       std::vector<std::string>& notices) {
    using platform::analytics::AnalyticsQueue;
    const std::string settingsFile = SettingsFileFor(options);
    if (!settingsFile.empty()) {
        const std::string path = GameHost::AnalyticsQueuePathFor(settingsFile);
        auto opened = AnalyticsQueue::Open(path);
        if (opened) return std::move(*opened);
        // The damaged file is left as it is for a look; this run's reports are kept in memory.
        notices.push_back("Analytics queue " + path + " cannot be used (" +
                          platform::FormatDiagnostics(opened.Errors()) +
                          "); this run's reports are kept in memory and not sent after it ends.");
        platform::Logger::Instance().Error(notices.back());
    }
    // Reached when the run has no settings file to sit beside, or when the queue file could not be
    // opened.
    auto inMemory = AnalyticsQueue::Open(":memory:");
    return inMemory ? std::move(*inMemory) : nullptr;
}

platform::analytics::UploadOptions UploadOptionsFor(const GameHost::Options& options) {
    platform::analytics::UploadOptions upload;
    // An address set in the options wins over the environment, even when it is empty, and an empty
    // endpoint makes FlushAnalytics return at once. With neither set, the endpoint keeps its
    // default.
    if (options.analyticsUrl) upload.endpoint = *options.analyticsUrl;
    else if (const char* fromEnvironment = std::getenv("RACER_ANALYTICS_URL")) upload.endpoint = fromEnvironment;
    return upload;
}

std::unique_ptr<platform::HapticService> HapticsFor() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<platform::BrowserHapticService>();
#else
    return std::make_unique<platform::RecordingHapticService>();
#endif
}

// Turns a null service into an empty registration, so the constructor can pass optional and
// permanent services through the same call.
template <class S>
platform::ServiceRegistration Serve(platform::World& world, S* service) {
    return service ? world.RegisterService(*service) : platform::ServiceRegistration{};
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here, so the
// two must be kept in step. The probes have to sit on either side of the physics world to time it,
// `notices_` must exist before the settings and the queue add to it, and the queue, web service
// and sender must come before the uploader that refers to them.
GameHost::GameHost(const Options& options)
    : world_(WorldOptionsFor(options)),
      probeBefore_(options.timePhysics ? std::make_unique<StepProbe>(*this, true) : nullptr),
      physics_(std::make_unique<platform::PhysicsWorld>(world_, options.physics)),
      probeAfter_(options.timePhysics ? std::make_unique<StepProbe>(*this, false) : nullptr),
      touch_(world_),
      tweens_(std::make_unique<platform::TweenSystem>(world_)),
      animation_(std::make_unique<platform::AnimationSystem>(world_)),
      loader_(std::make_unique<platform::content::ContentLoader>(world_, SourceFor(options))),
      screen_(ScreenFor(options)),
      screenService_(Serve(world_, screen_.get())),
      settings_(SettingsFor(options, notices_)),
      settingsService_(Serve(world_, settings_.get())),
      haptics_(HapticsFor()),
      hapticsService_(Serve(world_, haptics_.get())),
      web_(std::make_unique<platform::net::WebRequestService>()),
      webInLoop_(world_.AddSystem(*web_)),
      postSender_(std::make_unique<PostBatchSender>(*web_)),
      analyticsQueue_(AnalyticsQueueFor(options, notices_)),
      analytics_(std::make_unique<platform::analytics::AnalyticsService>(*analyticsQueue_)),
      analyticsService_(Serve(world_, analytics_.get())),
      uploader_(std::make_unique<platform::analytics::AnalyticsUploader>(*analyticsQueue_, *postSender_,
                                                                         UploadOptionsFor(options))),
      uploaderInLoop_(world_.AddSystem(*uploader_)),
      scenes_(Windowed(options) || options.sceneManager
                  ? std::make_unique<platform::content::SceneManager>(world_, *loader_)
                  : nullptr),
      ui_(Windowed(options) ? std::make_unique<platform::UiEventSystem>(world_, touch_) : nullptr),
      audio_(Windowed(options) && options.audioOutput ? options.audioOutput(world_) : nullptr),
      brain_(Windowed(options) ? std::make_unique<platform::VirtualCameraBrain>(world_) : nullptr),
      analyticsFlushSeconds_(options.analyticsFlushSeconds) {
    // Meshes and idle motion only change the picture; what the race reads never comes from them.
    world_.MarkPurelyVisual(platform::MeshRenderer::StaticType());
    world_.MarkPurelyVisual(platform::IdleMotion::StaticType());
    // A windowed run counts as drawn whatever `options.drawn` says; SetDrawn can still change it
    // later.
    world_.SetDrawn(Windowed(options) || options.drawn);
}

void GameHost::SetDrawn(bool drawn) { world_.SetDrawn(drawn); }

GameHost::~GameHost() {
    // Components still reach the services while their scenes go down; the members then go in reverse order.
    for (platform::Scene* scene : world_.Scenes()) world_.UnloadScene(*scene);
    // Runs after the unloading, so reports queued by components on their way out are included, and
    // before the members go, because it needs the uploader, the queue and the web service.
    FlushAnalytics();
}

// Drives the upload by hand, without the world's loop: Update may start a batch, Poll moves its
// request along, and the loop goes round until the queue is empty, a batch brings no
// acknowledgement or the deadline passes.
void GameHost::FlushAnalytics() {
    // The last reports of a run get a short chance to go out; whatever stays is sent by the next run. A failure
    // ends the wait at once, and so does a back-off still in force.
    using Clock = std::chrono::steady_clock;
    if (uploader_->Options().endpoint.empty() || analyticsFlushSeconds_ <= 0) return;
    const auto deadline = Clock::now() + std::chrono::duration<double>(analyticsFlushSeconds_);
    int64_t acknowledged = uploader_->Acknowledged();
    // A batch already under way on entry counts as sent, so its failure ends the wait as well.
    bool sent = uploader_->InFlight();
    while (Clock::now() < deadline) {
        if (!uploader_->InFlight()) {
            // A finished batch that leaves the count unchanged is taken as failed: 40 before and
            // 40 after stops here, while 40 to 50 goes on to the next batch.
            if (sent && uploader_->Acknowledged() == acknowledged) return;
            if (analyticsQueue_->Count() == 0) return;
            acknowledged = uploader_->Acknowledged();
            uploader_->Update(0);
            // If Update started nothing although reports are queued, the uploader is holding back,
            // and waiting longer would only delay the shutdown.
            if (!uploader_->InFlight()) return;
            sent = true;
        }
        web_->Poll();
        // The short sleep keeps the loop from occupying a core while the request is pending.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Puts the queue in the settings file's folder by inserting ".analytics" before the extension:
// "save/settings.db" gives "save/settings.analytics.db", and a name without an extension just gets
// the suffix.
std::string GameHost::AnalyticsQueuePathFor(const std::string& settingsPath) {
    const std::filesystem::path settings(settingsPath);
    std::filesystem::path queue = settings;
    queue.replace_filename(settings.stem().string() + ".analytics" + settings.extension().string());
    return queue.string();
}

// The total grows only when `options.timePhysics` was set, since the probes that add to it are not
// built otherwise.
double GameHost::PhysicsSeconds() const { return physicsSeconds_; }

namespace {

// Every entry gets the same code and an empty middle field, as the detail is carried in the
// error's own text.
platform::Diagnostics AsDiagnostics(const platform::content::ContentErrors& errors) {
    platform::Diagnostics out;
    for (const auto& e : errors) out.push_back({platform::ErrorCode::ContentInvalid, "", e.ToString()});
    return out;
}

}  // namespace

ZentroGame::LevelSystem::LevelSystem* GameHost::Progression() {
    // Looking for the file first lets a project without this asset give null quietly; callers take
    // null to mean that there is no progression to read or move.
    if (!loader_->Source().Read(std::string("assets/") + kProgressionAsset + ".asset.json")) return nullptr;
    platform::content::ContentErrors errors;
    return loader_->LoadAsset<ZentroGame::LevelSystem::LevelSystem>(kProgressionAsset, errors);
}

platform::Status GameHost::LoadLevel(int level) {
    const bool listed = loader_->Project().BuildIndexOf("Level" + std::to_string(level)) >= 0;
    // `level` counts from one and the stored index from zero: for level 5 a stored index of 4
    // already matches and is left alone, while an index of 2 is moved to the position of global
    // index 4. A level that is not in the build list or is beyond the progression's total leaves
    // the stored position as it was.
    if (auto* progression = Progression(); progression && listed && level >= 1 &&
                                           level <= progression->TotalLevelCount() &&
                                           progression->CurrentLevelIndex() + 1 != level) {
        const auto [chapter, inChapter] = progression->PositionOfGlobalIndex(level - 1);
        // Set before the scenes load, so that whatever reads the progression during loading finds
        // the requested level.
        progression->SetLevel(chapter, inChapter);
    }
    return LoadScenes(level);
}

platform::Status GameHost::LoadCurrentLevel() {
    auto* progression = Progression();
    // Without a progression the first index is used, and SceneNumberFor turns it into a scene
    // number from the project's scene list.
    const int index = progression ? progression->CurrentLevelIndex() : 0;
    return LoadScenes(GameAssets::Scripts::Level::LevelLoader::SceneNumberFor(index, loader_->Project().Scenes()));
}

platform::Status GameHost::LoadSceneAlone(const std::string& name) {
    platform::content::ContentErrors errors;
    // The -1 stands where LoadScenes passes a build index, as the build list is not consulted
    // here.
    if (loader_->LoadScene(name, -1, errors)) return {};
    // A load can fail without recording an error, and the general message keeps such a failure
    // from being returned without a reason.
    if (errors.empty())
        return platform::Fail(platform::ErrorCode::ContentInvalid, name, "the scene could not be loaded");
    return platform::Fail(AsDiagnostics(errors));
}

platform::Status GameHost::LoadScenes(int level) {
    using platform::ErrorCode;
    // Project errors are reported first, because the indexes looked up below come from that
    // project.
    if (!loader_->ProjectErrors().empty()) return platform::Fail(AsDiagnostics(loader_->ProjectErrors()));
    const std::string levelScene = "Level" + std::to_string(level);
    const auto& project = loader_->Project();
    const int mainIndex = project.BuildIndexOf("Game");
    const int levelIndex = project.BuildIndexOf(levelScene);
    // Both indexes are checked before anything is loaded, so asking for an unknown level does not
    // bring in the main scene alone.
    if (mainIndex < 0)
        return platform::Fail(ErrorCode::ContentInvalid, "", "the build's scene list has no main scene \"Game\"");
    if (levelIndex < 0)
        return platform::Fail(
            ErrorCode::NotFound, "",
            "no level " + std::to_string(level) + ": the build's scene list has no scene \"" + levelScene + "\"");
    // The order is fixed, main scene first, and the first failure returns at once; if the level
    // scene fails, the main scene has already been loaded.
    for (const auto& [name, index] : {std::pair{std::string("Game"), mainIndex}, std::pair{levelScene, levelIndex}}) {
        platform::content::ContentErrors contentErrors;
        if (!loader_->LoadScene(name, index, contentErrors)) {
            if (contentErrors.empty())
                return platform::Fail(ErrorCode::ContentInvalid, name, "the scene could not be loaded");
            return platform::Fail(AsDiagnostics(contentErrors));
        }
    }
    return {};
}
