#include "platform/window/web/PageRequests.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>

namespace platform::web {
namespace {

std::map<std::string, PageRequests::Handler, std::less<>>& Handlers() {
    static std::map<std::string, PageRequests::Handler, std::less<>> handlers;
    return handlers;
}

// Takes the next queued request: its name and text as UTF-8 strings (malloc'ed, freed by the caller), its number,
// and an id for the answer; 0 when the queue is empty.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, racer_take_page_request, (char** name, char** text, double* number), {
    const queue = Module['pageRequests'];
    if (!queue || queue.length === 0) return 0;
    const request = queue.shift();
    const copy = (s) => { const n = lengthBytesUTF8(s) + 1; const p = _malloc(n); stringToUTF8(s, p, n); return p; };
    HEAPU32[name >> 2] = copy(String(request.name || ""));
    HEAPU32[text >> 2] = copy(String(request.text || ""));
    HEAPF64[number >> 3] = Number(request.number || 0);
    Module['pageRequestsInFlight'] = Module['pageRequestsInFlight'] || {};
    const id = (Module['pageRequestsNextId'] = (Module['pageRequestsNextId'] || 0) + 1);
    Module['pageRequestsInFlight'][id] = request;
    return id;
});
// clang-format on

// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, racer_answer_page_request, (int id, const double* values, int count, int known), {
    const request = Module['pageRequestsInFlight'][id];
    delete Module['pageRequestsInFlight'][id];
    const answer = known ? Array.from(HEAPF64.subarray(values >> 3, (values >> 3) + count)) : null;
    if (request && typeof request.resolve === 'function') setTimeout(() => request.resolve(answer), 0);
});
// clang-format on

}  // namespace

void PageRequests::Add(const std::string& name, Handler handler) { Handlers()[name] = std::move(handler); }

void PageRequests::Remove(const std::string& name) { Handlers().erase(name); }

void PageRequests::RunQueued() {
    char* name = nullptr;
    char* text = nullptr;
    double number = 0;
    while (int id = racer_take_page_request(&name, &text, &number)) {
        std::vector<double> values;
        const auto it = Handlers().find(std::string_view(name));
        const bool known = it != Handlers().end();
        if (known) values = it->second(text, number);
        std::free(name);
        std::free(text);
        racer_answer_page_request(id, values.data(), static_cast<int>(values.size()), known ? 1 : 0);
    }
}

}  // namespace platform::web
