/*
 * Stores a callable either in a fixed buffer or behind an owning pointer kept in that same buffer,
 * and hides which behind a static table of functions. The constructor picks the table at compile
 * time; calling, moving and destroying then go through ops_ without knowing the callable's type. A
 * null ops_ means empty, and the buffer then holds nothing live.
 */
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

/// A move-only `void()` callable kept inside the object when it fits `kInlineBytes`, so that scheduling one costs no
/// heap allocation; a larger callable (or one that may throw when moved) goes to the heap.
class InlineAction {
public:
    static constexpr size_t kInlineBytes = 64;

    InlineAction() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineAction> && std::is_invocable_v<std::decay_t<F>&>)
        InlineAction(F&& fn) {  // NOLINT: converts like std::function
        using D = std::decay_t<F>;
        // A 40-byte lambda that moves without throwing is built in the buffer; a 100-byte one is
        // allocated and only its pointer is stored.
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(fn));
            ops_ = &kInlineOps<D>;
        } else {
            ::new (static_cast<void*>(buffer_)) D*(new D(std::forward<F>(fn)));
            ops_ = &kHeapOps<D>;
        }
    }
    InlineAction(InlineAction&& other) noexcept { TakeFrom(other); }
    InlineAction& operator=(InlineAction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineAction(const InlineAction&) = delete;
    InlineAction& operator=(const InlineAction&) = delete;
    ~InlineAction() { Reset(); }

    void operator()() {
        if (ops_) ops_->invoke(buffer_);
    }
    explicit operator bool() const { return ops_ != nullptr; }
    /// True when the callable lives inside this object.
    [[nodiscard]] bool IsInline() const { return ops_ && ops_->isInline; }

    // The nothrow move matters because TakeFrom is noexcept: an exception escaping moveTo would
    // terminate the program.
    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= kInlineBytes && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

private:
    struct Ops {
        void (*invoke)(void* storage);
        void (*moveTo)(void* from, void* to);  ///< move-constructs at `to` and destroys `from`
        void (*destroy)(void* storage);
        bool isInline;
    };
    template <class D>
    static constexpr Ops kInlineOps{[](void* s) { (*static_cast<D*>(s))(); },
                                    [](void* from, void* to) {
                                        ::new (to) D(std::move(*static_cast<D*>(from)));
                                        static_cast<D*>(from)->~D();
                                    },
                                    [](void* s) { static_cast<D*>(s)->~D(); }, true};
    // The buffer holds a D*, so a move copies the pointer and leaves the callable where it is; the
    // old pointer needs no destruction.
    template <class D>
    static constexpr Ops kHeapOps{[](void* s) { (**static_cast<D**>(s))(); },
                                  [](void* from, void* to) { ::new (to) D*(*static_cast<D**>(from)); },
                                  [](void* s) { delete *static_cast<D**>(s); }, false};

    // Expects this object to be empty, since it builds over the buffer without destroying
    // anything. Clearing other.ops_ keeps the source from destroying the callable a second time.
    void TakeFrom(InlineAction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->moveTo(other.buffer_, buffer_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }
    void Reset() noexcept {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[kInlineBytes];
    const Ops* ops_ = nullptr;
};

}  // namespace platform
