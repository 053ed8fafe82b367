#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "platform/core/StartupHook.h"

int main(int argc, char** argv) {
    platform::RunStartupHooks();
    return app::RunRacer(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
