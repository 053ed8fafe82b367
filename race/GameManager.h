#pragma once
#include "framework/events/GameEventBase.h"
#include "platform/core/DataAsset.h"

namespace ZentroGame {

/// The race state: performs start, win and loss and announces each on its event. Flags are set before any
/// event is raised; no operation checks the current state first.
class GameManager final : public platform::DataAsset {
    RACER_OBJECT(GameManager, platform::DataAsset)

public:
    using GameEventBase = ZentroFramework::Events::GameEventBase<>;

    /// Running: started true, ended false, then `onGameStarted`.
    void StartGame();
    /// Ended: started false, ended true, then `onGameWon` and `onGameEnded`.
    void WinGame();
    /// Ended: started false, ended true, then `onGameLost` and `onGameEnded`.
    void LoseGame();

    [[nodiscard]] bool IsGameStarted() const { return isGameStarted_; }
    void SetIsGameStarted(bool v) { isGameStarted_ = v; }
    [[nodiscard]] bool IsGameEnded() const { return isGameEnded_; }
    void SetIsGameEnded(bool v) { isGameEnded_ = v; }

    [[nodiscard]] GameEventBase* OnGameStarted() const { return onGameStarted.Get(); }
    [[nodiscard]] GameEventBase* OnGameWon() const { return onGameWon.Get(); }
    [[nodiscard]] GameEventBase* OnGameLost() const { return onGameLost.Get(); }
    [[nodiscard]] GameEventBase* OnGameEnded() const { return onGameEnded.Get(); }

private:
    platform::Ref<GameEventBase> onGameStarted;
    platform::Ref<GameEventBase> onGameWon;
    platform::Ref<GameEventBase> onGameLost;
    platform::Ref<GameEventBase> onGameEnded;
    bool isGameStarted_ = false;  // in memory only: never saved
    bool isGameEnded_ = false;
};

}  // namespace ZentroGame
