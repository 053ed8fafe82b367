#pragma once
#include <emscripten/emscripten.h>

#include <memory>

namespace platform::web {

/// Hands a frame-by-frame session to the browser: the page calls `session->Frame()` once per animation frame
/// until it returns false, then `session->Finish()`, and the session is destroyed. Never returns to the caller
/// (emscripten unwinds the caller's stack), which is why the session lives on the heap and nothing it uses may
/// live on that stack. `Session` needs `bool Frame()` (false when the run is over) and `int Finish()`.
template <class Session>
[[noreturn]] void RunInBrowser(std::unique_ptr<Session> session) {
    emscripten_set_main_loop_arg(
        [](void* raw) {
            auto* s = static_cast<Session*>(raw);
            if (s->Frame()) return;
            emscripten_cancel_main_loop();
            (void)s->Finish();  // the page stays; what the run prints is its outcome
            delete s;
        },
        session.release(), 0, 1);
    __builtin_unreachable();
}

}  // namespace platform::web
