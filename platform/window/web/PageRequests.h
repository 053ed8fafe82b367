#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

/// Questions the page's scripts ask the running game. A script queues `{name, text, number, resolve}` on
/// `Module.pageRequests`; once per frame, inside the game's loop, each is answered by the handler of that name
/// and `resolve` gets the handler's numbers (an unknown name gets null). Answering inside the frame matters:
/// a script that called into the game between frames could overwrite the stack of a loop only paused there.
class PageRequests {
public:
    using Handler = std::function<std::vector<double>(std::string_view text, double number)>;

    /// Answers requests called `name` with `handler` until Remove; a second handler of a name replaces the first.
    static void Add(const std::string& name, Handler handler);
    static void Remove(const std::string& name);
    /// Answers every queued request, in order.
    static void RunQueued();
};

}  // namespace platform::web
