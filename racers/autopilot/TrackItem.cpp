/*
 * Compares tags exactly, case included; an unknown tag leaves `kind` untouched, so callers must
 * check the result before reading it.
 */
#include "racers/autopilot/TrackItem.h"

bool TrackItemKindFromTag(std::string_view tag, TrackItemKind& kind) {
    if (tag == "CarBody") kind = TrackItemKind::CarBody;
    else if (tag == "CarTire") kind = TrackItemKind::Tire;
    else if (tag == "Paramotor") kind = TrackItemKind::Paramotor;
    else if (tag == "Saw") kind = TrackItemKind::Saw;
    else if (tag == "Obstacle") kind = TrackItemKind::Obstacle;
    else return false;
    return true;
}
