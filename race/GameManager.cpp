/*
 * Keeps the started and ended flags of a race and raises the matching events. StartGame, WinGame
 * and LoseGame change both flags together, then notify; a missing event is skipped without
 * affecting the flags.
 */
#include "race/GameManager.h"
#include "platform/reflect/TypeBuilder.h"

namespace ZentroGame {

RACER_DEFINE_TYPE(ZentroGame::GameManager, "GameManager") {
    type.Field("onGameStarted", &GameManager::onGameStarted).Required();
    type.Field("onGameWon", &GameManager::onGameWon).Required();
    type.Field("onGameLost", &GameManager::onGameLost).Required();
    type.Field("onGameEnded", &GameManager::onGameEnded).Required();
    type.Operation("StartGame", &GameManager::StartGame);
    type.Operation("WinGame", &GameManager::WinGame);
    type.Operation("LoseGame", &GameManager::LoseGame);
    // These two setters change a single flag and raise no event, unlike the operations above.
    type.Operation("SetIsGameStarted", &GameManager::SetIsGameStarted);
    type.Operation("SetIsGameEnded", &GameManager::SetIsGameEnded);
}

void GameManager::StartGame() {
    isGameStarted_ = true;
    isGameEnded_ = false;
    if (onGameStarted) onGameStarted->Raise();
}

void GameManager::WinGame() {
    isGameStarted_ = false;
    isGameEnded_ = true;
    if (onGameWon) onGameWon->Raise();
    // Raised after the win event, so listeners to the specific result run before those to the
    // general end.
    if (onGameEnded) onGameEnded->Raise();
}

void GameManager::LoseGame() {
    isGameStarted_ = false;
    isGameEnded_ = true;
    if (onGameLost) onGameLost->Raise();
    if (onGameEnded) onGameEnded->Raise();
}

}  // namespace ZentroGame
