#pragma once
#include <memory>
#include <string>
#include <utility>

#include "framework/raisers/EventRaiser.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "platform/reflect/CallbackList.h"

namespace ZentroFramework::EventRaisers {

/// Fields, switches and the log-then-delay sequence shared by the raisers of tagged contacts; `Arg` is what
/// `onHappened` receives (a collider, a collision record).
template <class Arg>
class TaggedEventRaiser : public EventRaiser {
public:
    using Event = platform::CallbackList<Arg>;

    void EnableEvent() { isEnable = true; }
    void DisableEvent() { isEnable = false; }
    /// Adds a run-time listener to `onHappened` until the subscription is disposed (or passed to RemoveListener);
    /// disposing it after the raiser is gone does nothing.
    platform::rx::Subscription AddListener(typename Event::Callback callback) {
        const typename Event::ListenerId id = onHappened.AddListener(std::move(callback));
        platform::Ref<TaggedEventRaiser> self(this);
        return platform::rx::Subscription([self, id] {
            if (TaggedEventRaiser* raiser = self.Get()) raiser->onHappened.RemoveListener(id);
        });
    }
    /// Removes a listener added with AddListener.
    void RemoveListener(const platform::rx::Subscription& listening) { listening.Dispose(); }
    /// Green when switched on, red otherwise (the authoring tool's volume colour).
    [[nodiscard]] platform::Color GetColor() const {
        return isEnable ? platform::Color{0, 1, 0, 1} : platform::Color{1, 0, 0, 1};
    }

    [[nodiscard]] bool IsEnable() const { return isEnable; }
    [[nodiscard]] float StartDuration() const { return startDuration; }
    void SetStartDuration(float seconds) { startDuration = seconds; }
    [[nodiscard]] const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    [[nodiscard]] Event& OnHappened() { return onHappened; }

    ~TaggedEventRaiser() override {
        // Calls still pending run the list this raiser leaves behind: its wired entries and run-time listeners.
        if (!pending_) return;
        if (pending_.use_count() > 1) pending_->kept = onHappened;
        pending_->live = nullptr;
    }

protected:
    /// Full name of the concrete class, dotted, for the log line.
    [[nodiscard]] virtual const char* RaiserName() const = 0;

    /// Logs "`logPrefix`: <raiser name>" at once, then `startDuration` later invokes `onHappened` through
    /// `invoke(list)`, whatever happened to the raiser or the other party meanwhile. The list is read when the call is
    /// made (on/off states included); a raiser freed meanwhile leaves its list behind for the pending calls.
    template <class Invoke>
    void LogAndSchedule(const char* logPrefix, Invoke invoke) {
        platform::Logger::Instance().Info(std::string(logPrefix) + RaiserName(),
                                          this->HasOwner() ? &this->Owner() : nullptr);
        if (!this->HasOwner() || !this->Owner().GetWorld()) return;
        if (!pending_) pending_ = std::make_shared<PendingList>(PendingList{&onHappened, {}});
        platform::World& world = *this->Owner().GetWorld();
        world.Timers().Schedule(world.Time().time, startDuration, [pending = pending_, invoke = std::move(invoke)] {
            invoke(pending->live ? *pending->live : pending->kept);
        });
    }

    bool isEnable = true;
    float startDuration = 0;
    Event onHappened;
    std::string tag = "Untagged";

private:
    /// What pending calls invoke: the raiser's own list while it lives, then the copy it left behind.
    struct PendingList {
        Event* live = nullptr;
        Event kept;
    };
    std::shared_ptr<PendingList> pending_;  // made at the first contact, shared with the pending timers
};

}  // namespace ZentroFramework::EventRaisers
