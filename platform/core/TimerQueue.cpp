#include "platform/core/TimerQueue.h"

#include <algorithm>

namespace platform {

TimerQueue::TimerId TimerQueue::Schedule(double now, double delaySeconds, InlineAction action) {
    TimerId id = nextId_++;
    entries_.push_back(Entry{now + std::max(0.0, delaySeconds), id, std::move(action)});
    return id;
}

void TimerQueue::Cancel(TimerId id) {
    for (auto& e : entries_)
        if (e.id == id) e.cancelled = true;
    for (auto& e : firing_)
        if (e.id == id) e.cancelled = true;
}

void TimerQueue::FireDue(double now) {
    if (entries_.empty()) return;
    // A tiny tolerance so that a 0.1 s timer fires on the frame whose summed frame times reach 0.1 s.
    constexpr double kEpsilon = 1e-6;
    // Split in place into the due timers (moved to `firing_`) and the rest; cancelled ones are dropped. Both
    // vectors keep their capacity, so a pass allocates nothing in the steady state.
    firing_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled) continue;
        if (e.due <= now + kEpsilon) {
            firing_.push_back(std::move(e));
        } else {
            if (kept != i) entries_[kept] = std::move(e);
            ++kept;
        }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    // Ids are unique, so this order is total and an unstable in-place sort gives the same order every run.
    std::sort(firing_.begin(), firing_.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
    for (size_t i = 0; i < firing_.size(); ++i) {
        if (firing_[i].cancelled) continue;
        InlineAction action = std::move(firing_[i].action);
        action();
    }
    firing_.clear();
}

size_t TimerQueue::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

}  // namespace platform
