/*
 * Opens a GLFW window with a GL context and forwards its events to the rest of the program. Open
 * must come first: it makes the context current and stores this object in the window, where the
 * static callbacks find it. PollEvents runs those callbacks, which turn the left mouse button into
 * finger 0, resizes into screen sizes and key presses into handler calls. ConnectInput and
 * ConnectScreen attach one receiver each, and the subscriptions they return detach it. In a
 * browser build, PollEvents also runs page requests and follows the canvas size.
 */
#include "platform/window/GlfwWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdlib>

#include "platform/core/HeapCounter.h"
#include "platform/input/TouchService.h"
#include "platform/screen/Screen.h"
#include "platform/window/GlApi.h"
#ifdef __EMSCRIPTEN__
#include "platform/window/web/PageRequests.h"
#include "platform/window/web/WebCanvas.h"
#include "platform/window/web/WebTouchInput.h"
#endif

namespace platform {
namespace {

// GLFW hands its error callback no user pointer, so the latest message is kept in a static that
// Open can read.
std::string& LastGlfwError() {
    static std::string error;
    return error;
}

void OnGlfwError(int code, const char* description) {
    LastGlfwError() = "GLFW error " + std::to_string(code) + ": " + (description ? description : "");
}

GlfwWindow* Self(GLFWwindow* w) { return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w)); }

#ifdef __EMSCRIPTEN__
web::WebTouchInput& PageTouches() {
    static web::WebTouchInput touches;
    return touches;
}
#endif

}  // namespace

// The window goes before the library. The two checks are separate because a window that could not
// be created still leaves GLFW initialised.
GlfwWindow::~GlfwWindow() {
    if (window_) glfwDestroyWindow(window_);
    if (initialised_) glfwTerminate();
}

bool GlfwWindow::DisplayNamed() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    // A variable that is set but empty counts as unset.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

Status GlfwWindow::Open(const Options& options) {
    // GLFW allows this call before glfwInit, and it has to come first for a failed initialisation
    // to leave its reason for the message below.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit())
        return Fail(ErrorCode::Unavailable, "",
                    "cannot initialise GLFW" + (LastGlfwError().empty() ? "" : " (" + LastGlfwError() + ")"));
    initialised_ = true;
    gles_ = options.gles;
    if (gles_) {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    } else {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        // macOS grants a 3.3 core context only when forward compatibility is asked for.
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_SAMPLES, 0);
    window_ = glfwCreateWindow(std::max(1, options.width), std::max(1, options.height), options.title.c_str(), nullptr,
                               nullptr);
    if (!window_)
        return Fail(ErrorCode::Unavailable, "",
                    std::string("cannot open an ") + (gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " window" +
                        (LastGlfwError().empty() ? "" : " (" + LastGlfwError() + ")"));
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(options.vsync ? 1 : 0);
    // The callbacks recover this object from the user pointer, so it is stored before they are
    // registered.
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetFramebufferSizeCallback(window_, OnFramebufferSize);
    glfwSetKeyCallback(window_, OnKeyEvent);
    // The size callback reports changes only, so the starting size is read here.
    glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
#ifdef __EMSCRIPTEN__
    gles_ = true;  // WebGL 2 takes the GLSL ES 3.00 dialect
    web::WebCanvas::FollowCssSize(fbWidth_, fbHeight_);
#endif
    return {};
}

bool GlfwWindow::ShouldClose() const { return !window_ || glfwWindowShouldClose(window_); }

void GlfwWindow::RequestClose() {
    if (window_) glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

void GlfwWindow::PollEvents() {
    glfwPollEvents();
#ifdef __EMSCRIPTEN__
    web::PageRequests::RunQueued();
    // The page has no resize event for the drawing buffer: it follows the canvas's CSS size (and rotations).
    if (window_ && web::WebCanvas::FollowCssSize(fbWidth_, fbHeight_) && screen_) {
        screen_->SetSize(fbWidth_, fbHeight_);
        screen_->SetSafeAreaInsets(web::WebCanvas::SafeArea());
    }
#endif
}

void GlfwWindow::SwapBuffers() {
    const DriverCallScope driver;
    if (window_) glfwSwapBuffers(window_);
}

std::string GlfwWindow::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

rx::Subscription GlfwWindow::ConnectInput(TouchService& touch, std::function<bool(Vec2)> overGui) {
    // Later releases go to the new service, so a press held on the previous one is lifted now;
    // otherwise that finger would stay down.
    if (touch_ && mouseDown_) touch_->ReleaseFinger(0);
    mouseDown_ = false;
    touch_ = &touch;
#ifdef __EMSCRIPTEN__
    // This has to come before the move below, which would leave overGui without a dependable value
    // to pass on.
    PageTouches().Connect(&touch, overGui);
#endif
    overGui_ = std::move(overGui);
    std::weak_ptr<GlfwWindow*> lifetime = lifetime_;
    TouchService* connected = &touch;
    // The subscription may outlive the window, so it holds the window weakly and does nothing once
    // the lock fails. Comparing the service pointers keeps a late disposal from cutting off a
    // different service connected since.
    return rx::Subscription([lifetime, connected] {
        auto window = lifetime.lock();
        if (!window || (*window)->touch_ != connected) return;
        GlfwWindow& w = **window;
#ifdef __EMSCRIPTEN__
        PageTouches().Connect(nullptr, nullptr);
#endif
        if (w.mouseDown_) w.touch_->ReleaseFinger(0);
        w.mouseDown_ = false;
        w.touch_ = nullptr;
        w.overGui_ = nullptr;
    });
}

rx::Subscription GlfwWindow::ConnectScreen(Screen& screen) {
    screen_ = &screen;
    // The size callback may not fire for a long time, so the screen gets the known size at once,
    // unless it is empty.
    if (fbWidth_ > 0 && fbHeight_ > 0) screen_->SetSize(fbWidth_, fbHeight_);
#ifdef __EMSCRIPTEN__
    screen_->SetSafeAreaInsets(web::WebCanvas::SafeArea());
#endif
    std::weak_ptr<GlfwWindow*> lifetime = lifetime_;
    Screen* connected = &screen;
    return rx::Subscription([lifetime, connected] {
        if (auto window = lifetime.lock(); window && (*window)->screen_ == connected) (*window)->screen_ = nullptr;
    });
}

// Scales by the ratio of framebuffer to window, then flips y. With a 720 x 1280 window and a 1440
// x 2560 framebuffer, the cursor at (360, 320) becomes (720, 2560 - 640) = (720, 1920). A window
// size of 0 falls back to a scale of 1 instead of dividing by zero.
Vec2 GlfwWindow::ToFramebufferPixels(double x, double y) const {
    int ww = 1, wh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    // Cursor positions are in window units from the top-left; fingers are framebuffer pixels from the bottom-left.
    double sx = ww > 0 ? static_cast<double>(fbWidth_) / ww : 1.0;
    double sy = wh > 0 ? static_cast<double>(fbHeight_) / wh : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(fbHeight_ - y * sy)};
}

void GlfwWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    GlfwWindow* self = Self(w);
    if (!self || !self->touch_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
#ifdef __EMSCRIPTEN__
    if (web::WebTouchInput::TouchesSeen()) return;  // the browser's mouse emulation of a touch
#endif
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    Vec2 p = self->ToFramebufferPixels(x, y);
    // mouseDown_ pairs the events: a release whose press was not forwarded, such as one made
    // before ConnectInput, is dropped.
    if (action == GLFW_PRESS && !self->mouseDown_) {
        self->mouseDown_ = true;
        // The interface test is made once, at the press point; later moves do not repeat it.
        bool gui = self->overGui_ && self->overGui_(p);
        self->touch_->PressFinger(0, p, gui, 1);
    } else if (action == GLFW_RELEASE && self->mouseDown_) {
        self->mouseDown_ = false;
        // Moves the finger to where the button came up first, so the release happens at the final
        // position.
        self->touch_->MoveFinger(0, p);
        self->touch_->ReleaseFinger(0);
    }
}

void GlfwWindow::OnCursor(GLFWwindow* w, double x, double y) {
    GlfwWindow* self = Self(w);
    if (self && self->touch_ && self->mouseDown_) self->touch_->MoveFinger(0, self->ToFramebufferPixels(x, y));
}

void GlfwWindow::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    GlfwWindow* self = Self(w);
    if (!self) return;
    // Stored even when 0, so the size accessors report an empty framebuffer while the screen does
    // not.
    self->fbWidth_ = width;
    self->fbHeight_ = height;
    // A minimised window reports 0 x 0; the screen keeps its last real size.
    if (self->screen_ && width > 0 && height > 0) self->screen_->SetSize(width, height);
}

void GlfwWindow::OnKeyEvent(GLFWwindow* w, int key, int, int action, int) {
    GlfwWindow* self = Self(w);
    // Releases and key repeats stop here. Esc sets the close flag and still reaches the handler.
    if (!self || action != GLFW_PRESS) return;
    if (key == GLFW_KEY_ESCAPE) self->RequestClose();
    if (self->keyHandler_) self->keyHandler_(key);
}

}  // namespace platform
