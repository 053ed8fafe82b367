#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/reactive/Subscription.h"

struct GLFWwindow;

namespace platform {

class Screen;
class TouchService;

/// The game's window: GLFW with an OpenGL 3.3 core context (or ES 3.0), resizable, portrait 720 x 1280 by default.
/// The left mouse button acts as finger 0 (GLFW has no touch input on desktop systems); Esc closes the window.
/// One window per process.
class GlfwWindow {
public:
    struct Options {
        int width = 720;
        int height = 1280;
        std::string title = "Racer";
        bool vsync = true;  ///< swap at the display's rate; off for measurements
        bool gles = false;  ///< an OpenGL ES 3.0 context over EGL, as phones and browsers have, instead of 3.3 core
    };

    GlfwWindow() = default;
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    /// True when the environment names a display (X11 or Wayland) to open a window on.
    [[nodiscard]] static bool DisplayNamed();
    /// Initialises GLFW, opens the window and makes its context current. A display that cannot be reached or a
    /// context of the asked-for version that cannot be made is Unavailable, with GLFW's reason.
    [[nodiscard]] Status Open(const Options& options);

    [[nodiscard]] bool ShouldClose() const;
    void RequestClose();
    void PollEvents();
    void SwapBuffers();
    [[nodiscard]] int FramebufferWidth() const { return fbWidth_; }
    [[nodiscard]] int FramebufferHeight() const { return fbHeight_; }
    /// The GL_RENDERER string of the context.
    [[nodiscard]] std::string RendererName() const;
    /// The shader dialect the context takes.
    [[nodiscard]] bool IsGles() const { return gles_; }

    /// Mouse presses go to `touch` as finger 0 until the subscription is disposed (which lifts a held press);
    /// `overGui` tells whether a press point lies on the interface. Both must outlive the connection.
    [[nodiscard]] rx::Subscription ConnectInput(TouchService& touch, std::function<bool(Vec2)> overGui);
    /// Keeps `screen`'s size equal to the framebuffer's until the subscription is disposed.
    [[nodiscard]] rx::Subscription ConnectScreen(Screen& screen);
    /// Called for each key press with the GLFW key code (Esc closes the window as well).
    void OnKey(std::function<void(int key)> handler) { keyHandler_ = std::move(handler); }

private:
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnKeyEvent(GLFWwindow* w, int key, int scancode, int action, int mods);
    [[nodiscard]] Vec2 ToFramebufferPixels(double x, double y) const;

    GLFWwindow* window_ = nullptr;
    bool initialised_ = false;
    bool gles_ = false;
    int fbWidth_ = 0;
    int fbHeight_ = 0;
    TouchService* touch_ = nullptr;
    std::function<bool(Vec2)> overGui_;
    Screen* screen_ = nullptr;
    bool mouseDown_ = false;
    std::function<void(int)> keyHandler_;
    /// Held weakly by connections, which do nothing once the window is gone.
    std::shared_ptr<GlfwWindow*> lifetime_ = std::make_shared<GlfwWindow*>(this);
};

}  // namespace platform
