/*
 * Registers the contact recorder's type and filters a contact log by receiver.
 */
#include "tests/platform/physics/PhysicsTestWorld.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(physics_test::ContactRecorder, "PhysicsTestContactRecorder") {}

namespace physics_test {

Log For(const Log& log, const std::string& receiver, bool collapseStay) {
    Log out;
    for (const auto& line : log) {
        // The added space keeps "Item1" from also matching the lines of "Item10".
        if (line.rfind(receiver + " ", 0) != 0) continue;
        if (collapseStay && !out.empty() && out.back() == line && line.find("Stay") != std::string::npos) continue;
        out.push_back(line);
    }
    return out;
}

}  // namespace physics_test
