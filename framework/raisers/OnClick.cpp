/*
 * Registers the click list under its authored name and passes the UI's click notification straight
 * on to it, keeping no state.
 */
#include "framework/raisers/OnClick.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::Game::Input::OnClick, "OnClick") { type.Field("onClicked", &OnClick::onClicked); }

namespace ZentroFramework::Game::Input {

void OnClick::OnPointerClick() { onClicked.Invoke(); }

}  // namespace ZentroFramework::Game::Input
