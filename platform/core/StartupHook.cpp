#include "platform/core/StartupHook.h"

#include <utility>

namespace platform {

namespace {

struct Entry {
    std::string name;
    StartupHook::Function function;
};

// A function-local list, so that hooks defined in other files' static objects find it constructed.
std::vector<Entry>& Hooks() {
    static std::vector<Entry> hooks;
    return hooks;
}

}  // namespace

StartupHook::StartupHook(const char* name, Function function) {
    if (function) Hooks().push_back({name ? name : "", function});
}

void RunStartupHooks() {
    for (const Entry& hook : Hooks()) hook.function();
}

std::vector<std::string> StartupHookNames() {
    std::vector<std::string> names;
    for (const Entry& hook : Hooks()) names.push_back(hook.name);
    return names;
}

}  // namespace platform
