#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace platform::reflect {

/// One callback authored in content: call `operation` on `target`, with the invoker's arguments or a fixed one.
struct WiredCall {
    RefBase target;
    std::string operation;
    const OperationInfo* op = nullptr;  ///< resolved when the content is loaded
    bool useFixedArgument = false;
    Value fixedArgument;
    RefBase fixedObject;  ///< when the fixed argument is an object: held weakly, passed as null once it is freed
    bool enabled = true;  ///< the entry's on/off state; may change at run time
};

/// Untyped part of a callback list: the wired entries that content sets up.
class CallbackListBase {
public:
    virtual ~CallbackListBase() = default;
    [[nodiscard]] std::vector<WiredCall>& Wired() { return wired_; }
    [[nodiscard]] const std::vector<WiredCall>& Wired() const { return wired_; }
    /// Appends a wired entry; a null or mismatching operation is skipped when invoked.
    void AddWired(const Object* target, const OperationInfo* op, bool enabled = true);
    void AddWired(const Object* target, const OperationInfo* op, Value fixedArgument, bool enabled = true);
    /// Switches one wired entry on or off; indexes out of range are ignored.
    void SetWiredEnabled(size_t index, bool enabled);
    [[nodiscard]] bool IsWiredEnabled(size_t index) const { return index < wired_.size() && wired_[index].enabled; }

protected:
    void InvokeWired(std::span<const Value> args) const;

    std::vector<WiredCall> wired_;
};

/// Ordered callbacks invoked with `Args...`: first the wired entries in order, then the run-time listeners in order.
/// Invoking allocates nothing for arguments that travel in `Value` without heap storage (all but long strings).
template <class... Args>
class CallbackList : public CallbackListBase {
public:
    using Callback = std::function<void(Args...)>;
    using ListenerId = int;

    /// Argument kinds, for checking wired operations against this list.
    static std::vector<Kind> ArgKinds() { return {MakeParamSlot<Args>().kind...}; }
    /// Argument slots (kinds with their referenced or record types), for the same checks in full.
    static std::vector<SlotInfo> ArgSlots() { return {MakeParamSlot<Args>()...}; }

    /// Adds a run-time listener; keep the id to remove it.
    ListenerId AddListener(Callback callback) {
        if (invoking_ == 0) std::erase_if(listeners_, [](const auto& l) { return l.first == kRemoved; });
        listeners_.emplace_back(nextId_, std::make_shared<const Callback>(std::move(callback)));
        return nextId_++;
    }
    /// Removes a listener; while the list runs, the entry is only switched off so the walk stays in step.
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_)
            if (l.first == id) l.first = kRemoved;
        if (invoking_ == 0) std::erase_if(listeners_, [](const auto& l) { return l.first == kRemoved; });
    }
    /// Removes every run-time listener; wired entries stay.
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.first = kRemoved;
        if (invoking_ == 0) listeners_.clear();
    }
    /// Run-time listeners still registered.
    [[nodiscard]] size_t ListenerCount() const {
        return static_cast<size_t>(
            std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l.first != kRemoved; }));
    }

    /// Runs every enabled wired entry whose target still exists, then every run-time listener.
    void Invoke(Args... args) const {
        if (!wired_.empty()) {
            std::array<Value, sizeof...(Args)> values{ToValue(args)...};
            InvokeWired(std::span<const Value>(values.data(), values.size()));
        }
        ++invoking_;
        for (size_t i = 0; i < listeners_.size(); ++i) {
            if (listeners_[i].first == kRemoved) continue;
            // Shared, so that the call survives the list growing or the listener being removed while it runs,
            // without copying the callback (which would allocate).
            std::shared_ptr<const Callback> keep = listeners_[i].second;
            (*keep)(args...);
        }
        --invoking_;
    }

private:
    static constexpr ListenerId kRemoved = 0;
    std::vector<std::pair<ListenerId, std::shared_ptr<const Callback>>> listeners_;
    ListenerId nextId_ = 1;
    mutable int invoking_ = 0;  // nesting depth of Invoke; removals wait until it is zero
};

}  // namespace platform::reflect

namespace platform {
using reflect::CallbackList;
}
