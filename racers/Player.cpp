#include "racers/Player.h"

RACER_DEFINE_TYPE(Player, "Player") {}
