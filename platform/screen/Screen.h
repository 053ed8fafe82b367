#pragma once
#include "platform/input/ScreenRect.h"

namespace platform {

class World;

/// Margins of the screen that hold no interface (notches, rounded corners), in pixels.
struct SafeAreaInsets {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

/// The screen the game draws to: its size in pixels and its safe area, origin bottom-left. The window updates it
/// as the framebuffer changes; without one (headless) it stays at the portrait default of 720 x 1280.
/// Registered as a world service; `Of` falls back to a shared default when a world has none.
class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    /// Width over height; 1 for a degenerate screen.
    [[nodiscard]] float Aspect() const;
    /// Sizes below 1 pixel are raised to 1.
    void SetSize(int width, int height);
    /// The rectangle inside the insets; the insets shrink to fit a screen smaller than them.
    [[nodiscard]] ScreenRect SafeArea() const;
    [[nodiscard]] const SafeAreaInsets& Insets() const { return insets_; }
    /// Negative or non-finite insets count as 0.
    void SetSafeAreaInsets(SafeAreaInsets insets);

    /// The world's Screen service, or the headless default when it has none.
    [[nodiscard]] static const Screen& Of(const World& world);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    SafeAreaInsets insets_;
};

}  // namespace platform
