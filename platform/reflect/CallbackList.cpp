/*
 * Stores calls wired to a target object and an operation, then runs them in the order added.
 * Entries that are disabled, lack an operation or have lost their target stay in the list and are
 * skipped.
 */
#include "platform/reflect/CallbackList.h"

namespace platform::reflect {

void CallbackListBase::AddWired(const Object* target, const OperationInfo* op, bool enabled) {
    WiredCall call;
    call.target.Reset(target);
    call.op = op;
    call.operation = op ? op->name : std::string();
    call.enabled = enabled;
    wired_.push_back(std::move(call));
}

void CallbackListBase::AddWired(const Object* target, const OperationInfo* op, Value fixedArgument, bool enabled) {
    AddWired(target, op, enabled);
    wired_.back().useFixedArgument = true;
    // The object is also tracked by reference for the check in InvokeWired; this must be read
    // before fixedArgument is moved from below.
    if (auto* object = std::get_if<Object*>(&fixedArgument)) wired_.back().fixedObject.Reset(*object);
    wired_.back().fixedArgument = std::move(fixedArgument);
}

void CallbackListBase::SetWiredEnabled(size_t index, bool enabled) {
    if (index < wired_.size()) wired_[index].enabled = enabled;
}

void CallbackListBase::InvokeWired(std::span<const Value> args) const {
    // Index walk: an operation may append entries to this very list.
    for (size_t i = 0; i < wired_.size(); ++i) {
        const WiredCall& call = wired_[i];
        if (!call.enabled || !call.op) continue;
        Object* target = call.target.GetObject();
        if (!target) continue;
        const OperationInfo* op = call.op;
        if (op->params.empty()) {
            op->invoke(*target, {});
        } else if (call.useFixedArgument && std::holds_alternative<Object*>(call.fixedArgument)) {
            // The raw pointer may be stale; the weak reference tells whether the object still exists.
            Object* current = call.fixedObject.GetObject();
            Value argument = current ? Value(current) : Value();
            op->invoke(*target, std::span<const Value>(&argument, 1));
        } else if (call.useFixedArgument) {
            op->invoke(*target, std::span<const Value>(&call.fixedArgument, 1));
        } else if (op->params.size() <= args.size()) {
            // An operation may take fewer arguments than were sent: with two sent, one that takes
            // one gets the first, while one that takes three is not called.
            op->invoke(*target, args.first(op->params.size()));
        }
    }
}

}  // namespace platform::reflect
