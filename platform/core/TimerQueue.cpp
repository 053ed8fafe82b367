#include "platform/core/TimerQueue.h"

#include <algorithm>

namespace platform {

TimerQueue::TimerId TimerQueue::Schedule(double now, double delaySeconds, std::function<void()> action) {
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
    auto due = std::stable_partition(entries_.begin(), entries_.end(),
                                     [now](const Entry& e) { return !(e.due <= now + kEpsilon) && !e.cancelled; });
    firing_.clear();
    std::move(due, entries_.end(), std::back_inserter(firing_));
    entries_.erase(due, entries_.end());
    std::stable_sort(firing_.begin(), firing_.end(),
                     [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
    for (size_t i = 0; i < firing_.size(); ++i) {
        if (firing_[i].cancelled) continue;
        auto action = std::move(firing_[i].action);
        action();
    }
    firing_.clear();
}

size_t TimerQueue::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

}  // namespace platform
