#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Component.h"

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
    assets_.reset();
}

rx::Subscription World::After(double seconds, std::function<void()> action) {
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
        RefBase ref(object);
        After(delaySeconds, [this, ref] {
            if (Object* o = ref.GetObject()) Destroy(o);
        });
        return;
    }
    if (object->IsDestroyRequested()) return;
    if (dynamic_cast<DataAsset*>(object)) return;  // assets live for the whole run
    object->MarkDestroyRequested();
    pendingDestroy_.emplace_back(object);
}

void World::RemoveSystem(System* system) { std::erase(systems_, system); }

void World::RegisterComponent(Component* component) { components_.push_back(component); }

void World::UnregisterComponent(Component* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) *it = nullptr;
    std::replace(pendingStarts_.begin(), pendingStarts_.end(), component, static_cast<Component*>(nullptr));
}

void World::QueueStart(Component* component) { pendingStarts_.push_back(component); }

void World::RunPendingStarts() {
    // Start may enable further components, which queue themselves behind.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled() || c->destroyRan_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

void World::Frame(float deltaTime) {
    struct FrameFlag {
        bool& flag;
        bool previous;
        ~FrameFlag() { flag = previous; }
    } frameFlag{inFrame_, inFrame_};
    inFrame_ = true;
    if (deltaTime < 0) deltaTime = 0;
    time_.deltaTime = deltaTime;
    time_.time += deltaTime;
    time_.frameCount++;

    RunPendingStarts();
    const float fixed = time_.fixedDeltaTime;
    accumulator_ += deltaTime;
    int steps = 0;
    while (accumulator_ + 1e-9 >= fixed && steps < options_.maxFixedStepsPerFrame) {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->IsActiveAndEnabled()) c->FixedUpdate();
        }
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(fixed);  // a step may add or remove systems
        time_.fixedTime += fixed;
        accumulator_ -= fixed;
        ++steps;
    }
    if (steps == options_.maxFixedStepsPerFrame && accumulator_ > fixed) accumulator_ = 0;  // drop the backlog
    time_.fixedStepsThisFrame = steps;

    RunPendingStarts();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->BeginFrame(deltaTime);  // a step may add or remove systems
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) c->Update();
    }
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
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->LateUpdate(deltaTime);  // a step may add or remove systems
    ProcessDestroyQueue();
    std::erase(components_, nullptr);
}

void World::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count; ++i) Frame(deltaTime);
}

void World::ProcessDestroyQueue() {
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch)
            if (Object* o = ref.GetObject()) DestroyNow(o);
    }
}

void World::DestroyNow(Object* object) {
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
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
        UnregisterComponent(c);
        if (c->owner_) c->owner_->RemoveComponent(c);
    }
}

}  // namespace platform
