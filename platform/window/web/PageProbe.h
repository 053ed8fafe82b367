#pragma once

namespace platform {
class World;
}

namespace platform::web {

/// The page's view of the running game, answering page requests (see PageRequests) while it lives:
///   "frames"              -> [frames begun]
///   "find" (name)         -> [x, y, z, active] of the first scene object of that name (depth first), [] if none
///   "setting.set" (key, n) -> [1] when the game's settings file holds it, [0] when the store is memory only
///   "setting.get" (key, n) -> [stored value, or n when there is none]
///   "safe-area"           -> [x, y, width, height] of the screen's safe area, then [screen width, height]
///   "rects" (name)        -> [x, y, width, height] of the named object and of each active descendant with a
///                            RectTransform, depth first; [] when it is missing or inactive
/// Rectangles are drawing-buffer pixels from the bottom-left corner.
/// The settings go through the game's store at the game's settings path. Destroy it before the world.
class PageProbe {
public:
    explicit PageProbe(const World& world);
    ~PageProbe();
    PageProbe(const PageProbe&) = delete;
    PageProbe& operator=(const PageProbe&) = delete;
};

}  // namespace platform::web
