#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/InlineAction.h"

namespace platform {

/// One-shot timers on the frame loop's clock. A timer fires on the first frame whose time reaches its due time,
/// never inside the call that scheduled it; timers are not tied to any object and fire even if their owner is gone.
/// Scheduling a callable that fits `InlineAction` and firing timers allocate nothing once the queue has grown to its
/// working size.
class TimerQueue {
public:
    using TimerId = uint64_t;

    /// Schedules `action` `delaySeconds` after `now`; negative delays count as zero.
    TimerId Schedule(double now, double delaySeconds, InlineAction action);
    /// Cancels a pending timer; unknown or fired ids are ignored.
    void Cancel(TimerId id);
    /// Runs the timers that were pending before this call and are due at `now`, in due order.
    void FireDue(double now);
    [[nodiscard]] size_t PendingCount() const;

private:
    struct Entry {
        double due;
        TimerId id;
        InlineAction action;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> firing_;
    TimerId nextId_ = 1;
};

}  // namespace platform
