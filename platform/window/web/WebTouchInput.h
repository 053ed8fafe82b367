#pragma once
#include <functional>
#include <map>

#include "platform/core/Math.h"

namespace platform {
class TouchService;
}

namespace platform::web {

/// The page's touches as fingers: one finger per touch identifier (lowest free index first, so a single touch is
/// finger 0 like the mouse), positions in drawing-buffer pixels from the bottom-left. The first touch also
/// resumes the page's suspended audio. Browser builds only; one instance, registered on "#canvas".
class WebTouchInput {
public:
    /// Sends touches to `touch` (null disconnects and releases held fingers); `overGui` tells whether a press
    /// point lies on the interface.
    void Connect(TouchService* touch, std::function<bool(Vec2)> overGui);
    ~WebTouchInput();

    /// True once any touch has reached the page: from then on the mouse events browsers emulate are ignored.
    [[nodiscard]] static bool TouchesSeen();

private:
    enum class Phase { Start, Move, End };
    static int OnTouch(int eventType, const void* event, void* self);
    void Handle(Phase phase, const void* event);
    [[nodiscard]] int FingerFor(long identifier);

    TouchService* touch_ = nullptr;
    std::function<bool(Vec2)> overGui_;
    std::map<long, int> fingers_;  ///< touch identifier -> finger index
    bool registered_ = false;
};

}  // namespace platform::web
