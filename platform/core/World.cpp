/*
 * Drives a run frame by frame: Frame advances the clock, then runs starts, fixed steps, updates,
 * callbacks, timers, late updates and queued destruction in a set order. A component enters the
 * per-phase lists once it has been registered and started; RunPhase walks those lists while joins
 * and leaves may change them under it. Leaving makes a hole, and holes are squeezed out at the end
 * of the frame. Destroy only queues its object, whereas unloading a scene tears it down on the
 * spot.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

World::World(WorldOptions options)
    : options_(options), random_(options.seed), assets_(std::make_unique<AssetDatabase>(*this)) {
    time_.fixedDeltaTime = options.fixedDeltaTime;
}

World::~World() {
    // One scene at a time, taken out first: destruction callbacks may create or unload scenes.
    while (!scenes_.empty()) {
        std::unique_ptr<Scene> scene = std::move(scenes_.front());
        scenes_.erase(scenes_.begin());
        scene->DestroyAll();
    }
    // Assets go after the last scene, so destruction callbacks can still reach them through
    // Assets().
    assets_.reset();
}

rx::Subscription World::After(double seconds, std::function<void()> action) {
    // The delay counts from the current frame's clock, not from real time. Zero seconds asked for
    // in an Update is therefore due in the timer step of the same frame.
    const TimerQueue::TimerId id = timers_.Schedule(time_.time, seconds, std::move(action));
    std::weak_ptr<World*> lifetime = lifetime_;
    return rx::Subscription([lifetime, id] {
        if (auto world = lifetime.lock()) (*world)->timers_.Cancel(id);
    });
}

rx::Subscription World::AddFrameCallback(std::function<void()> callback) {
    const uint64_t id = nextFrameCallbackId_++;
    frameCallbacks_.push_back(std::make_unique<FrameCallback>(FrameCallback{id, std::move(callback)}));
    std::weak_ptr<World*> lifetime = lifetime_;
    return rx::Subscription([lifetime, id] {
        if (auto world = lifetime.lock()) (*world)->RemoveFrameCallback(id);
    });
}

ServiceRegistration World::RegisterServiceSlot(std::type_index type, void* service) {
    const uint64_t id = nextServiceId_++;
    services_[type] = ServiceSlot{service, id};
    return ServiceRegistration(lifetime_, type, id);
}

// The id must match because a newer registration may have taken the slot. If registration 1 was
// replaced by 2, dropping handle 1 finds id 2 and leaves the newer service in place.
void World::UnregisterService(std::type_index type, uint64_t id) {
    auto it = services_.find(type);
    if (it != services_.end() && it->second.id == id) services_.erase(it);
}

bool World::IsServiceRegistration(std::type_index type, uint64_t id) const {
    auto it = services_.find(type);
    return it != services_.end() && it->second.id == id;
}

SystemRegistration World::AddSystem(System& system) {
    systems_.push_back(&system);
    return SystemRegistration(lifetime_, &system);
}

// Only marks the entry: ids start at 1, so 0 is free to mean removed. Erasing here would shift the
// entries Frame is walking and could destroy the very callback that is disposing itself.
void World::RemoveFrameCallback(uint64_t id) {
    for (auto& entry : frameCallbacks_)
        if (entry->id == id) {
            entry->id = 0;
            frameCallbacksDirty_ = true;
        }
}

Scene& World::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    return *scenes_.back();
}

// A scene that is not in this world's list is ignored. The scene leaves the list before its
// objects are destroyed, so their callbacks no longer find it there, and the iterator is not used
// after they run.
void World::UnloadScene(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&scene](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    owned->DestroyAll();
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene& World::ActiveScene() {
    if (scenes_.empty()) CreateScene("Untitled");
    return *scenes_.front();
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    return ActiveScene().CreateRoot(std::move(name));
}

void World::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0) {
        // The timer keeps a reference, not the raw pointer, and checks it when it fires, since the
        // object may be gone by then.
        RefBase ref(object);
        After(delaySeconds, [this, ref] {
            if (Object* o = ref.GetObject()) Destroy(o);
        });
        return;
    }
    if (object->IsDestroyRequested()) return;
    if (dynamic_cast<DataAsset*>(object)) return;  // assets live for the whole run
    // The mark keeps a second request from queueing the object again. A request made between
    // frames waits for the end of the next Frame.
    object->MarkDestroyRequested();
    pendingDestroy_.emplace_back(object);
}

void World::RemoveSystem(System* system) { std::erase(systems_, system); }

namespace {
constexpr int kFixedPhase = 0;
constexpr int kUpdatePhase = 1;
constexpr int kLatePhase = 2;
// Indexed by the phase numbers above, as are phaseLists_ and inPhase_; the orders must agree.
constexpr uint16_t kPhaseCallback[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};

// Depth first, an object's own components before its children's. The visitor must not add or
// remove components or children, because range loops are running over both.
template <class F>
void ForEachComponent(const SceneObject& object, const F& visit) {
    for (const auto& component : object.Components()) visit(component.get());
    for (const auto& child : object.Children()) ForEachComponent(*child, visit);
}
}  // namespace

void World::RegisterComponent(Component* component) {
    // Order 0 means not numbered yet. A number once given is kept, so a component registered again
    // goes back to its old place.
    if (component->order_ == 0) component->order_ = nextOrder_++;
    // Must be set before joining, since Runnable reads it.
    component->purelyVisual_ = IsPurelyVisual(*component);
    JoinPhaseLists(component);
}

void World::UnregisterComponent(Component* component) {
    LeavePhaseLists(component);
    int32_t& pending = component->pendingStartIndex_;
    // The slot is emptied, not erased: erasing would shift the indices other components hold and
    // the walk in RunPendingStarts.
    if (pending >= 0 && static_cast<size_t>(pending) < pendingStarts_.size() &&
        pendingStarts_[static_cast<size_t>(pending)] == component)
        pendingStarts_[static_cast<size_t>(pending)] = nullptr;
    pending = -1;
}

void World::QueueStart(Component* component) {
    component->pendingStartIndex_ = static_cast<int32_t>(pendingStarts_.size());
    pendingStarts_.push_back(component);
}

void World::ResumeComponent(Component* component) { JoinPhaseLists(component); }

void World::PauseComponent(Component* component) { LeavePhaseLists(component); }

void World::SetDrawn(bool drawn) {
    if (drawn_ == drawn) return;
    // Set before the walk, because joining asks Runnable, which reads drawn_.
    drawn_ = drawn;
    // Rare (a window comes or goes), so the purely visual components are found by a walk, not kept in a list.
    for (const auto& scene : scenes_)
        for (const auto& root : scene->RootObjects())
            ForEachComponent(*root, [this, drawn](Component* c) {
                if (!c->purelyVisual_) return;
                if (drawn) JoinPhaseLists(c);
                else LeavePhaseLists(c);
            });
}

void World::MarkPurelyVisual(const reflect::TypeInfo& type) {
    if (std::find(purelyVisualTypes_.begin(), purelyVisualTypes_.end(), &type) == purelyVisualTypes_.end())
        purelyVisualTypes_.push_back(&type);
}

bool World::IsPurelyVisual(const Component& component) const {
    const reflect::TypeInfo& type = component.GetType();
    return std::any_of(purelyVisualTypes_.begin(), purelyVisualTypes_.end(),
                       [&type](const reflect::TypeInfo* visual) { return type.IsA(*visual); });
}

// The gate for joining. A component turned away here is not remembered, so whatever changes the
// failing condition must ask again, as RunPendingStarts, ResumeComponent and SetDrawn do.
bool World::Runnable(const Component& component) const {
    return component.order_ != 0 && component.started_ && component.enableRan_ && !component.destroyRan_ &&
           !component.asleep_ && (drawn_ || !component.purelyVisual_);
}

void World::JoinPhaseLists(Component* component) {
    if (!Runnable(*component)) return;
    for (int phase = 0; phase < 3; ++phase) {
        // Makes joining repeatable: a component already in the list is not entered twice.
        if (component->inPhase_[phase]) continue;
        if (!component->Handles(static_cast<Component::Callback>(kPhaseCallback[phase]))) continue;
        auto& list = phaseLists_[phase];
        // Registration order is the order of the calls: the component goes back to its own place.
        auto at = std::lower_bound(list.begin(), list.end(), component->order_,
                                   [](const PhaseEntry& e, uint64_t order) { return e.order < order; });
        component->inPhase_[phase] = true;
        // A component that left this frame fills its own hole: a sleeping emitter that wakes moves nothing.
        if (at != list.end() && at->order == component->order_ && at->component == nullptr) {
            at->component = component;
            continue;
        }
        // With orders 2, 5, 9 listed, order 7 goes in at index 2. If the walk stands on 9 (index
        // 2), it moves to 3 and still stands on 9, so 7 waits for the next walk; if it stands on 2
        // (index 0), 7 is still reached.
        const size_t index = static_cast<size_t>(at - list.begin());
        list.insert(at, PhaseEntry{component->order_, component});
        // Joining behind the walk keeps the component being called where it is; ahead, it is called this frame.
        if (runningPhase_ == phase && index <= runningIndex_) ++runningIndex_;
    }
}

void World::LeavePhaseLists(Component* component) {
    for (int phase = 0; phase < 3; ++phase) {
        if (!component->inPhase_[phase]) continue;
        component->inPhase_[phase] = false;
        auto& list = phaseLists_[phase];
        auto at = std::lower_bound(list.begin(), list.end(), component->order_,
                                   [](const PhaseEntry& e, uint64_t order) { return e.order < order; });
        for (; at != list.end() && at->order == component->order_; ++at)
            if (at->component == component) {
                // The entry stays as a hole, so a running walk keeps its position, and it keeps
                // its order, so binary search still works.
                at->component = nullptr;
                phaseListsHaveHoles_ = true;
                break;
            }
    }
}

void World::RunPhase(int phase) {
    auto& list = phaseLists_[phase];
    const uint16_t callback = kPhaseCallback[phase];
    runningPhase_ = phase;
    // By a member index: a callback may pause, resume or register components, which moves the walk's place.
    for (runningIndex_ = 0; runningIndex_ < list.size(); ++runningIndex_) {
        Component* c = list[runningIndex_].component;
        if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
        // The callback may take c out of the list, so the slot must still hold c before its
        // unhandled_ bits are read below.
        switch (phase) {
            case kFixedPhase: c->FixedUpdate(); break;
            case kUpdatePhase: c->Update(); break;
            default: c->LateUpdate(); break;
        }
        // The base version ran: this component has nothing to do in this phase, now or later.
        if (runningIndex_ < list.size() && list[runningIndex_].component == c && (c->unhandled_ & callback) != 0) {
            list[runningIndex_].component = nullptr;
            c->inPhase_[phase] = false;
            phaseListsHaveHoles_ = true;
        }
    }
    // Without this, a join outside a walk would shift a stale index.
    runningPhase_ = -1;
}

// Called from Frame once the walks are over; erasing entries during one would make it skip
// components.
void World::CompactPhaseLists() {
    if (!phaseListsHaveHoles_) return;
    phaseListsHaveHoles_ = false;
    for (auto& list : phaseLists_) std::erase_if(list, [](const PhaseEntry& e) { return e.component == nullptr; });
}

void World::RunPendingStarts() {
    // Start may enable further components, which queue themselves behind.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c) continue;
        // Cleared before the checks below, so a component skipped as inactive is not left marked
        // as queued.
        c->pendingStartIndex_ = -1;
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled() || c->destroyRan_) continue;
        c->started_ = true;
        c->Start();
        // A component started in the second pass of a frame gets its Update in that frame, but its
        // first fixed step in the next one at the earliest.
        JoinPhaseLists(c);
    }
    pendingStarts_.clear();
}

void World::Frame(float deltaTime) {
    struct FrameFlag {
        bool& flag;
        bool previous;
        // Restores the flag even if a callback throws.
        ~FrameFlag() { flag = previous; }
    } frameFlag{inFrame_, inFrame_};
    inFrame_ = true;
    if (deltaTime < 0) deltaTime = 0;
    time_.deltaTime = deltaTime;
    time_.time += deltaTime;
    time_.frameCount++;

    RunPendingStarts();
    // Read once, so a step length changed during the frame applies from the next.
    const float fixed = time_.fixedDeltaTime;
    accumulator_ += deltaTime;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum a hair short. With a step
    // of 0.02, a frame of 0.05 runs two steps and carries 0.01 over.
    while (accumulator_ + 1e-9 >= fixed && steps < options_.maxFixedStepsPerFrame) {
        RunPhase(kFixedPhase);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(fixed);  // a step may add or remove systems
        time_.fixedTime += fixed;
        accumulator_ -= fixed;
        ++steps;
    }
    // With a cap of 8 and a step of 0.02, a frame of 0.5 simulates 0.16 and drops the other 0.34.
    // A rest of one step or less is kept.
    if (steps == options_.maxFixedStepsPerFrame && accumulator_ > fixed) accumulator_ = 0;  // drop the backlog
    time_.fixedStepsThisFrame = steps;

    // Catches components enabled during the fixed steps, before Update.
    RunPendingStarts();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->BeginFrame(deltaTime);  // a step may add or remove systems
    RunPhase(kUpdatePhase);
    // Counted beforehand, so callbacks added during the walk first run next frame.
    size_t callbackCount = frameCallbacks_.size();
    for (size_t i = 0; i < callbackCount; ++i) {
        FrameCallback* entry = frameCallbacks_[i].get();
        if (entry->id != 0) entry->callback();
    }
    if (frameCallbacksDirty_) {
        std::erase_if(frameCallbacks_, [](const auto& e) { return e->id == 0; });
        frameCallbacksDirty_ = false;
    }
    timers_.FireDue(time_.time);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update(deltaTime);  // a step may add or remove systems
    RunPhase(kLatePhase);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->LateUpdate(deltaTime);  // a step may add or remove systems
    ProcessDestroyQueue();
    // Comes after destruction, which leaves holes too.
    CompactPhaseLists();
}

void World::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count; ++i) Frame(deltaTime);
}

void World::ProcessDestroyQueue() {
    while (!pendingDestroy_.empty()) {
        // Taken out first, because OnDestroy may request more; the loop handles those in this same
        // frame. An object that went with an earlier one in the batch is skipped by the null
        // check.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch)
            if (Object* o = ref.GetObject()) DestroyNow(o);
    }
}

void World::DestroyNow(Object* object) {
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        // Runs before detaching, while the object still has its place in the hierarchy.
        so->RunDestroyCallbacks();
        std::unique_ptr<SceneObject> owned = so->DetachFromParent();
        if (!owned) return;  // a detached object is freed by whoever holds it
        owned.reset();
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        c->RunDisable();
        if (c->awoken_ && !c->destroyRan_) {
            c->destroyRan_ = true;
            c->OnDestroy();
        }
        // The lists hold raw pointers, so the component must leave them before its owner lets go
        // of it.
        UnregisterComponent(c);
        if (c->owner_) c->owner_->RemoveComponent(c);
    }
}

}  // namespace platform
