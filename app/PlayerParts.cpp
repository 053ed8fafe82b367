/*
 * Reads the Player found in the world and answers with five flags in a fixed order, or an empty
 * list when there is none.
 */
#include "app/PlayerParts.h"

#include "platform/core/FindComponents.h"
#include "platform/core/World.h"
#include "racers/Player.h"
#include "racers/PlayerMovement.h"

namespace app {

std::vector<double> PlayerPartsReport(const platform::World& world) {
    const Player* player = platform::FindComponent<Player>(world);
    if (!player) return {};
    const PlayerMovement* movement = player->Movement();
    // Without a movement component the last flag is 0.
    auto bit = [](bool b) { return b ? 1.0 : 0.0; };
    return {bit(player->CurrentCarBody() != nullptr), bit(player->IsHaveTires()), bit(player->IsHaveParamotor()),
            bit(player->IsHaveSaw()), bit(movement && movement->IsCarCompleted())};
}

}  // namespace app
