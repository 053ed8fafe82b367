#pragma once
#include <string>
#include <vector>

namespace platform {

/// A function the engine runs when the application starts, before any scene or command. Define one as a static
/// object (a class's private static member can register a private operation); registration order across files is
/// unspecified, so hooks must not depend on each other.
class StartupHook {
public:
    using Function = void (*)();
    StartupHook(const char* name, Function function);
    StartupHook(const StartupHook&) = delete;
    StartupHook& operator=(const StartupHook&) = delete;
};

/// Runs every registered hook once, in registration order; the application calls it first thing in main.
void RunStartupHooks();

/// The names of the registered hooks, in the order they run.
[[nodiscard]] std::vector<std::string> StartupHookNames();

}  // namespace platform
