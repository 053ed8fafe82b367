#pragma once
#include "platform/screen/Screen.h"

namespace platform::web {

/// The page's canvas ("#canvas"): its drawing buffer follows its CSS size times the device pixel ratio.
/// Browser builds only.
class WebCanvas {
public:
    /// The drawing-buffer size the canvas should have now: CSS size x devicePixelRatio, at least 1 x 1.
    static void TargetPixelSize(int& width, int& height);
    /// Resizes the drawing buffer to TargetPixelSize when it differs (after a resize or a rotation);
    /// true when it changed. `width` and `height` receive the size in use.
    static bool FollowCssSize(int& width, int& height);
    /// The CSS safe-area insets (env(safe-area-inset-*), or the page's --racer-safe-area-* stand-ins) in
    /// drawing-buffer pixels.
    static SafeAreaInsets SafeArea();
};

}  // namespace platform::web
