#pragma once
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

protected:
    /// Full name of the concrete class, dotted, for the log line.
    [[nodiscard]] virtual const char* RaiserName() const = 0;

    /// Logs "`logPrefix`: <raiser name>" at once, then `startDuration` later invokes `onHappened` through
    /// `invoke(list)`; once the raiser is freed only the entries authored now run. `Self` is the registered class.
    template <class Self, class Invoke>
    void LogAndSchedule(const char* logPrefix, Self* self, Invoke invoke) {
        platform::Logger::Instance().Info(std::string(logPrefix) + RaiserName(),
                                          this->HasOwner() ? &this->Owner() : nullptr);
        if (!this->HasOwner() || !this->Owner().GetWorld()) return;
        platform::Ref<Self> alive(self);
        // The authored entries as they are now, for a timer that outlives the raiser.
        Event authored = onHappened;
        authored.RemoveAllListeners();
        this->Owner().GetWorld()->After(startDuration,
                                        [alive, invoke = std::move(invoke), authored = std::move(authored)] {
                                            if (Self* raiser = alive.Get()) invoke(raiser->onHappened);
                                            else invoke(authored);
                                        });
    }

    bool isEnable = true;
    float startDuration = 0;
    Event onHappened;
    std::string tag = "Untagged";
};

}  // namespace ZentroFramework::EventRaisers
