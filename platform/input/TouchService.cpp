/*
 * Collects raw touch events and turns them, once per frame, into the list of fingers that callers
 * read. Press, move and release calls only append to pending_; BeginFrame polls the sources, shows
 * the queue to the observers, applies it to fingers_ and then tells the listeners about new
 * fingers. Between two BeginFrame calls the positions therefore stay fixed. Subscriptions remove
 * an entry by setting its id to 0, and BeginFrame erases such entries once its loop over that list
 * is done.
 */
#include "platform/input/TouchService.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

// The registrations are the last members declared, so the lists and lifetime_ exist before the
// world receives this object and outlive the registrations on destruction.
TouchService::TouchService(World& world) : system_(world.AddSystem(*this)), service_(world.RegisterService(*this)) {}

rx::Subscription TouchService::AddFingerDownListener(FingerDownListener listener) {
    const ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    std::weak_ptr<TouchService*> lifetime = lifetime_;
    return rx::Subscription([lifetime, id] {
        if (auto touch = lifetime.lock()) (*touch)->RemoveFingerDownListener(id);
    });
}

void TouchService::RemoveFingerDownListener(ListenerId id) {
    // Erasing here would shift entries under BeginFrame's loop when a listener disposes itself.
    // Real ids start at 1, so 0 is free to mean removed.
    for (auto& l : listeners_)
        if (l.first == id) l.first = 0;
}

size_t TouchService::FingerDownListenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l.first != 0; }));
}

// The pointers lead into fingers_ and hold only until the next BeginFrame, which may grow or
// compact that vector. requiredFingerCount asks for an exact match: with 2 required and 3 passing,
// the result is empty.
std::vector<const Finger*> TouchService::GetFingers(const FingerFilter& filter) const {
    std::vector<const Finger*> out;
    for (const auto& f : fingers_)
        if (filter.Passes(f)) out.push_back(&f);
    if (filter.requiredFingerCount > 0 && static_cast<int>(out.size()) != filter.requiredFingerCount) out.clear();
    return out;
}

Vec2 TouchService::GetScreenDelta(const FingerFilter& filter) const {
    // The same fingers as GetFingers, summed in the same order, without building the list.
    Vec2 sum;
    int count = 0;
    for (const auto& f : fingers_)
        if (filter.Passes(f)) {
            sum += f.screenPosition - f.lastScreenPosition;
            ++count;
        }
    if (count == 0 || (filter.requiredFingerCount > 0 && count != filter.requiredFingerCount)) return {};
    // Two fingers that moved by (4, 0) and (0, 2) give the sum (4, 2) and the result (2, 1).
    return sum * (1.0f / static_cast<float>(count));
}

void TouchService::PressFinger(int index, Vec2 position, bool overGui, int mouseButtons) {
    pending_.push_back({RawEvent::Type::Down, index, position, overGui, mouseButtons});
}
void TouchService::MoveFinger(int index, Vec2 position) {
    pending_.push_back({RawEvent::Type::Move, index, position, false, 0});
}
void TouchService::ReleaseFinger(int index) { pending_.push_back({RawEvent::Type::Up, index, {}, false, 0}); }

// Acts on fingers_ at once instead of through the queue, so a finger whose press is still pending
// is not found.
void TouchService::SetFingerSelection(int index, const Object* selected) {
    for (auto& f : fingers_)
        if (f.index == index) f.selectedObject.Reset(selected);
}

rx::Subscription TouchService::AddInputSource(std::function<void()> poll) {
    const SourceId id = nextSourceId_++;
    sources_.emplace_back(id, std::move(poll));
    std::weak_ptr<TouchService*> lifetime = lifetime_;
    return rx::Subscription([lifetime, id] {
        if (auto touch = lifetime.lock()) (*touch)->RemoveInputSource(id);
    });
}

void TouchService::RemoveInputSource(SourceId id) {
    for (auto& s : sources_)
        if (s.first == id) s.first = 0;
}

rx::Subscription TouchService::AddInputObserver(InputObserver observer) {
    const SourceId id = nextSourceId_++;
    observers_.emplace_back(id, std::move(observer));
    std::weak_ptr<TouchService*> lifetime = lifetime_;
    return rx::Subscription([lifetime, id] {
        if (auto touch = lifetime.lock())
            for (auto& o : (*touch)->observers_)
                if (o.first == id) o.first = 0;
    });
}

void TouchService::BeginFrame(float dt) {
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i].first != 0) {
            auto poll = sources_[i].second;  // a source may remove itself
            poll();
        }
    std::erase_if(sources_, [](const auto& s) { return s.first == 0; });
    for (size_t i = 0; i < observers_.size(); ++i)
        if (observers_[i].first != 0) {
            auto observe = observers_[i].second;
            observe(dt, pending_);
        }
    std::erase_if(observers_, [](const auto& o) { return o.first == 0; });
    for (auto& f : fingers_) {
        // Taken before the events are applied, so several moves in one frame add up: from x = 10,
        // moves to 14 and 20 give a delta of 10.
        f.lastScreenPosition = f.screenPosition;
        f.age += dt;
    }
    // Fingers by index, sorted, so a frame with many touches costs a binary search per event, not a scan of every
    // finger; the buffers are members so that a frame allocates nothing once they have grown.
    auto& slotOf = slotScratch_;
    slotOf.clear();
    for (size_t i = 0; i < fingers_.size(); ++i) slotOf.emplace_back(fingers_[i].index, i);
    std::sort(slotOf.begin(), slotOf.end());
    auto& lifted = liftedScratch_;
    lifted.assign(fingers_.size(), 0);
    auto& downs = downScratch_;
    downs.clear();
    // Fingers that came down in this frame are looked up by hash: they are few in a normal frame, and a frame with
    // very many must still cost one lookup per event. A lifted finger keeps its entry, marked gone.
    constexpr size_t kGone = static_cast<size_t>(-1);
    auto& added = addedScratch_;
    added.clear();
    const auto slotFor = [&](int index) -> size_t* {
        auto at = std::lower_bound(slotOf.begin(), slotOf.end(), std::pair<int, size_t>(index, 0),
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
        if (at != slotOf.end() && at->first == index && at->second != kGone) return &at->second;
        if (added.empty()) return nullptr;
        auto fresh = added.find(index);
        return fresh != added.end() && fresh->second != kGone ? &fresh->second : nullptr;
    };
    for (const auto& e : pending_) {
        size_t* found = slotFor(e.index);
        switch (e.type) {
            case RawEvent::Type::Down:
                // A press for a finger that is already down is ignored. After an Up in the same
                // frame the index is free again and the press starts a new finger.
                if (found) break;
                {
                    Finger f;
                    f.index = e.index;
                    f.screenPosition = f.lastScreenPosition = f.startScreenPosition = e.position;
                    f.startedOverGui = e.overGui;
                    f.mouseButtons = e.mouseButtons;
                    added.insert_or_assign(e.index, fingers_.size());
                    fingers_.push_back(f);
                    lifted.push_back(0);
                    // A copy as pressed: listeners get the starting position even if a move
                    // follows in this frame, and they hear of a finger that is also lifted in it.
                    downs.push_back(f);
                }
                break;
            case RawEvent::Type::Move:
                if (found) fingers_[*found].screenPosition = e.position;
                break;
            case RawEvent::Type::Up:
                if (found) {
                    lifted[*found] = true;
                    *found = kGone;
                }
                break;
        }
    }
    // Lifted fingers leave in one pass; the others keep their order.
    size_t kept = 0;
    // With three fingers and the second lifted, the third moves to slot 1 and kept ends at 2.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!lifted[i]) {
            if (kept != i) fingers_[kept] = std::move(fingers_[i]);
            ++kept;
        }
    fingers_.resize(kept);
    // Cleared before the listeners run, so input that a listener queues waits for the next frame.
    pending_.clear();
    for (const Finger& f : downs)
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].first != 0) {
                // A copy, because the call may add a listener and reallocate the vector that holds
                // the original.
                auto listener = listeners_[i].second;
                listener(f);
            }
    std::erase_if(listeners_, [](const auto& l) { return l.first == 0; });
}

}  // namespace platform
