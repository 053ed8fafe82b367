#pragma once
#include <ostream>

#include "app/SimOptions.h"

namespace app {

/// `racer sim --campaign N`: N races through the saved level progression, each in a fresh run on the same settings
/// file, going on to the next level after a win and retrying after a loss, as a player pressing the result
/// screen's button. The position is saved by the progression itself after every win, so a killed run resumes at the
/// last level it printed. Returns the exit code.
int RunSimCampaign(const SimOptions& o, std::ostream& out, std::ostream& err);

}  // namespace app
