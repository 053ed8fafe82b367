#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/AssetDatabase.h"
#include "platform/core/Random.h"
#include "platform/core/Registration.h"
#include "platform/core/Scene.h"
#include "platform/core/TimerQueue.h"
#include "platform/reactive/Subscription.h"

namespace platform {

class Component;
namespace reflect {
class TypeInfo;
}

/// The frame clock: what components read as "time".
struct FrameTime {
    float deltaTime = 0;                  ///< seconds of the current frame
    double time = 0;                      ///< seconds since the run started, at the start of this frame
    int64_t frameCount = 0;               ///< frames begun so far
    float fixedDeltaTime = 1.0f / 50.0f;  ///< the physics step
    double fixedTime = 0;                 ///< simulated physics time
    int fixedStepsThisFrame = 0;
};

/// An engine service that takes part in the frame loop (physics, input, tweens, animation, rendering).
class System {
public:
    virtual ~System() = default;
    /// One fixed physics step of `dt` seconds; contact callbacks are raised from here.
    virtual void FixedStep(float /*dt*/) {}
    /// Before the components' Update: input is sampled here.
    virtual void BeginFrame(float /*dt*/) {}
    /// After the components' Update and the frame's timers: tweens and animators advance here.
    virtual void Update(float /*dt*/) {}
    /// After LateUpdate: cameras and renderers read the final poses here.
    virtual void LateUpdate(float /*dt*/) {}
};

struct WorldOptions {
    uint64_t seed = 1;
    float fixedDeltaTime = 1.0f / 50.0f;
    /// Cap on physics steps per frame, so a long frame cannot stall the loop.
    int maxFixedStepsPerFrame = 8;
};

/// One run of the game: the frame loop, the clock, the random generator, loaded scenes, data assets, services.
/// Everything runs on the thread that calls Frame.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Frame loop.
    /// Runs one frame of `deltaTime` seconds: fixed steps, starts, input, Update, frame ticks, timers, systems,
    /// LateUpdate, then the destruction requested during the frame.
    void Frame(float deltaTime);
    void RunFrames(int count, float deltaTime);
    [[nodiscard]] const FrameTime& Time() const { return time_; }
    /// True while Frame runs: code called from components, timers or systems must defer structural changes.
    [[nodiscard]] bool InFrame() const { return inFrame_; }
    void SetFixedDeltaTime(float dt) { time_.fixedDeltaTime = dt > 0 ? dt : time_.fixedDeltaTime; }

    // Randomness and timers.
    [[nodiscard]] Random& Rng() { return random_; }
    [[nodiscard]] TimerQueue& Timers() { return timers_; }
    /// Schedules `action` after `seconds` of frame time; disposing the subscription cancels it if still pending.
    rx::Subscription After(double seconds, std::function<void()> action);

    /// Calls `callback` once per frame, after the components' Update, until the subscription is disposed.
    [[nodiscard]] rx::Subscription AddFrameCallback(std::function<void()> callback);

    // Scenes and objects.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    /// Destroys every object of the scene at once (OnDisable, OnDestroy) and forgets it.
    void UnloadScene(Scene& scene);
    [[nodiscard]] std::vector<Scene*> Scenes() const;
    /// The loaded scenes by position, for walks that must not allocate.
    [[nodiscard]] size_t SceneCount() const { return scenes_.size(); }
    [[nodiscard]] Scene& SceneAt(size_t index) const { return *scenes_[index]; }
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    /// The scene new objects go to: the first loaded one (the main scene), made on demand.
    [[nodiscard]] Scene& ActiveScene();
    /// Creates an object in the active scene, or under `parent` when given.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Requests destruction of a scene object (with its subtree) or a component at the end of this frame,
    /// or `delaySeconds` later; repeated requests are harmless.
    void Destroy(Object* object, float delaySeconds = 0);

    // Data assets.
    [[nodiscard]] AssetDatabase& Assets() { return *assets_; }

    // Services, by interface type.
    /// Serves `service` as the world's S (replacing any other) while the returned handle lives; not owned.
    template <class S>
    [[nodiscard]] ServiceRegistration RegisterService(S& service) {
        return RegisterServiceSlot(std::type_index(typeid(S)), &service);
    }
    template <class S>
    [[nodiscard]] S* Service() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.service);
    }
    /// Adds a system to the loop while the returned handle lives; systems run in the order added. Not owned.
    [[nodiscard]] SystemRegistration AddSystem(System& system);

    // Drawing.
    /// False for a world whose pictures nobody sees (a headless race): work that only a picture shows may wait.
    [[nodiscard]] bool Drawn() const { return drawn_; }
    /// Switches drawing. While undrawn, the purely visual components get no Update, LateUpdate or FixedUpdate; when
    /// drawn again they are called as before, in their places.
    void SetDrawn(bool drawn);
    /// Components of `type` or a type derived from it only change what a picture shows: nothing of the run reads what
    /// they write. Applies to the components registered from now on.
    void MarkPurelyVisual(const reflect::TypeInfo& type);
    [[nodiscard]] bool IsPurelyVisual(const Component& component) const;

    /// Registers a component that woke up; it gets Start/Update/LateUpdate/FixedUpdate from now on.
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void QueueStart(Component* component);
    /// A started component became active and enabled, or woke: it goes back into the per-phase lists it handles.
    void ResumeComponent(Component* component);
    /// A component stopped being active and enabled, or fell asleep: it leaves the per-phase lists until resumed.
    void PauseComponent(Component* component);

private:
    friend class ServiceRegistration;
    friend class SystemRegistration;
    ServiceRegistration RegisterServiceSlot(std::type_index type, void* service);
    void UnregisterService(std::type_index type, uint64_t id);
    [[nodiscard]] bool IsServiceRegistration(std::type_index type, uint64_t id) const;
    void RemoveSystem(System* system);
    void RemoveFrameCallback(uint64_t id);
    void RunPendingStarts();
    void ProcessDestroyQueue();
    void DestroyNow(Object* object);
    void RunPhase(int phase);
    void CompactPhaseLists();
    [[nodiscard]] bool Runnable(const Component& component) const;
    void JoinPhaseLists(Component* component);
    void LeavePhaseLists(Component* component);

    /// Handles and subscriptions hold it weakly, so that they do nothing once the world is gone.
    std::shared_ptr<World*> lifetime_ = std::make_shared<World*>(this);
    WorldOptions options_;
    FrameTime time_;
    double accumulator_ = 0;
    Random random_;
    TimerQueue timers_;
    std::unique_ptr<AssetDatabase> assets_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    struct PhaseEntry {
        uint64_t order;        ///< the component's registration order, kept in holes too
        Component* component;  ///< null for a hole
    };
    /// The started, active and enabled components in registration order, one list per phase (fixed, update, late):
    /// the frame walks only those that can run. A component leaves a list while paused and for good when it turns
    /// out not to handle that phase. Holes stay until the end of the frame.
    std::vector<PhaseEntry> phaseLists_[3];
    bool phaseListsHaveHoles_ = false;
    /// The phase being walked (-1: none) and the walk's position, moved when a component joins before it.
    int runningPhase_ = -1;
    size_t runningIndex_ = 0;
    uint64_t nextOrder_ = 1;
    bool drawn_ = true;
    std::vector<const reflect::TypeInfo*> purelyVisualTypes_;
    std::vector<Component*> pendingStarts_;
    std::vector<RefBase> pendingDestroy_;
    struct FrameCallback {
        uint64_t id;
        std::function<void()> callback;
    };
    // Boxed so that a callback keeps its address while it runs, even if it adds others.
    std::vector<std::unique_ptr<FrameCallback>> frameCallbacks_;
    bool frameCallbacksDirty_ = false;
    uint64_t nextFrameCallbackId_ = 1;
    std::vector<System*> systems_;
    struct ServiceSlot {
        void* service = nullptr;
        uint64_t id = 0;  ///< of the registration that set it
    };
    std::unordered_map<std::type_index, ServiceSlot> services_;
    uint64_t nextServiceId_ = 1;
    bool inComponentLoop_ = false;
    bool inFrame_ = false;
};

}  // namespace platform
