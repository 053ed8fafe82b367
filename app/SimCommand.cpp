/*
 * Plugs the headless simulation into the command table, binding RunSimCommand to the built-in
 * content directory and the standard streams.
 */
#include <iostream>

#include "app/Commands.h"
#include "racers/sim/SimCommand.h"

namespace {

int RunSim(const std::vector<std::string>& args) { return RunSimCommand(args, RACER_CONTENT_DIR, std::cout, std::cerr); }

const app::CommandRegistration kSimCommand{{"sim", "runs races headless with an autopilot or a scripted input log", RunSim}};

}  // namespace
