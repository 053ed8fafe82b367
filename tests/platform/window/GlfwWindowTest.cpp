/*
 * Checks two failures that need no working display: opening a window on an unreachable display and
 * capturing an empty framebuffer. Both must come back as a failed Status with a fixed code and
 * message.
 */
#ifdef RACER_HAS_WINDOW
#include "platform/window/GlfwWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/window/Screenshot.h"

namespace {

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable. The old value is copied because setenv may invalidate the
    // pointer from getenv; the name is not copied, so it must outlive this object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(GlfwWindowTest, ADisplayThatCannotBeReachedIsUnavailable) {
    // Both guards precede the window, so it is destroyed before the environment is restored.
    ScopedEnv display("DISPLAY", ":987654");
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    platform::GlfwWindow window;
    const platform::Status opened = window.Open({});
    ASSERT_FALSE(opened.Ok());
    EXPECT_EQ(opened.Code(), platform::ErrorCode::Unavailable);
    EXPECT_EQ(opened.Errors().front().message.rfind("cannot initialise GLFW", 0), 0u)
        << opened.Errors().front().message;
}

TEST(ScreenshotTest, AnEmptyFramebufferIsRefusedBeforeAnyGlCall) {
    // One zero dimension is enough to count as empty.
    const platform::Status written = platform::WriteFramebufferPng("shot.png", 0, 720);
    ASSERT_FALSE(written.Ok());
    EXPECT_EQ(written.Code(), platform::ErrorCode::Usage);
    EXPECT_EQ(written.Errors().front().ToString(), "shot.png: nothing to capture: the framebuffer is empty");
}
#endif
