/*
 * Keeps the command list in a function-local static, so the first registration constructs it.
 */
#include "app/Commands.h"

namespace app {

std::vector<Command>& CommandTable() {
    static std::vector<Command> table;
    return table;
}

CommandRegistration::CommandRegistration(Command command) { CommandTable().push_back(std::move(command)); }

}  // namespace app
