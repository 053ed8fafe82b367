/*
 * Browser touch callbacks on the canvas become finger presses, moves and releases on a
 * TouchService. Connect picks the receiving service and registers the callbacks; each event then
 * goes through OnTouch to Handle, which scales its changed points to buffer pixels. The fingers_
 * map links a touch's start to its later events, so a point without an entry there is ignored
 * after the start phase.
 */
#include "platform/window/web/WebTouchInput.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/input/TouchService.h"

namespace platform::web {
namespace {

constexpr const char* kCanvas = "#canvas";
// Shared by all instances and never reset, so it stays true after a disconnect or destruction.
bool touchesSeen = false;

// Browsers start audio suspended until a gesture; a touch end counts as one in every engine.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, racer_resume_audio, (), {
    if (typeof AL !== 'undefined' && AL.contexts) {
        for (const ctx of Object.values(AL.contexts)) if (ctx && ctx.audioCtx && ctx.audioCtx.state !== 'running') ctx.audioCtx.resume();
    }
});
// clang-format on

}  // namespace

bool WebTouchInput::TouchesSeen() { return touchesSeen; }

// Held fingers are released on the old service before the pointer changes. Clearing the map also
// means a touch begun before the switch sends nothing to the new service: its later moves find no
// entry.
void WebTouchInput::Connect(TouchService* touch, std::function<bool(Vec2)> overGui) {
    if (touch_)
        for (const auto& [identifier, finger] : fingers_) touch_->ReleaseFinger(finger);
    fingers_.clear();
    touch_ = touch;
    overGui_ = std::move(overGui);
    // The callbacks receive this object's address, so they are registered once and later calls
    // only swap the service.
    if (!registered_) {
        registered_ = true;
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, reinterpret_cast<em_touch_callback_func>(&OnTouch));
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, reinterpret_cast<em_touch_callback_func>(&OnTouch));
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, reinterpret_cast<em_touch_callback_func>(&OnTouch));
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, reinterpret_cast<em_touch_callback_func>(&OnTouch));
    }
}

// Unregisters the callbacks, because they would otherwise keep a pointer to a destroyed object.
WebTouchInput::~WebTouchInput() {
    if (!registered_) return;
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
}

int WebTouchInput::OnTouch(int eventType, const void* event, void* self) {
    const Phase phase = eventType == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Start
                        : eventType == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                                                                  : Phase::End;
    static_cast<WebTouchInput*>(self)->Handle(phase, event);
    // Handled: the browser neither scrolls nor zooms nor emulates a mouse for it.
    return EM_TRUE;
}

// Reuses the index of a known identifier, else claims the lowest free one: with 0 and 2 held, a
// new touch gets 1.
int WebTouchInput::FingerFor(long identifier) {
    if (auto it = fingers_.find(identifier); it != fingers_.end()) return it->second;
    const auto taken = [this](int index) {
        for (const auto& [id, finger] : fingers_)
            if (finger == index) return true;
        return false;
    };
    int index = 0;
    while (taken(index)) ++index;
    fingers_[identifier] = index;
    return index;
}

void WebTouchInput::Handle(Phase phase, const void* raw) {
    touchesSeen = true;
    if (phase != Phase::Move) racer_resume_audio();
    if (!touch_) return;
    const auto& event = *static_cast<const EmscriptenTouchEvent*>(raw);
    double cssWidth = 1, cssHeight = 1;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    int width = 1, height = 1;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    // Buffer pixels per CSS pixel: a 400 x 800 canvas with an 800 x 1600 buffer gives 2 and 2, so
    // a touch at (100, 200) becomes (200, 1200).
    const double sx = cssWidth > 0 ? width / cssWidth : 1.0, sy = cssHeight > 0 ? height / cssHeight : 1.0;
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& t = event.touches[i];
        if (!t.isChanged) continue;
        // Touch points are CSS pixels from the canvas's top-left; fingers are buffer pixels from the bottom-left.
        const Vec2 p{static_cast<float>(t.targetX * sx), static_cast<float>(height - t.targetY * sy)};
        if (phase == Phase::Start) {
            if (fingers_.count(t.identifier)) continue;
            const int finger = FingerFor(t.identifier);
            touch_->PressFinger(finger, p, overGui_ && overGui_(p));
        } else if (auto it = fingers_.find(t.identifier); it != fingers_.end()) {
            // The end position is delivered before the release, so the finger lifts where the
            // touch ended.
            touch_->MoveFinger(it->second, p);
            if (phase == Phase::End) {
                touch_->ReleaseFinger(it->second);
                fingers_.erase(it);
            }
        }
    }
}

}  // namespace platform::web
