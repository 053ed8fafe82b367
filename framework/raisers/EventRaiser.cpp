/*
 * Registers the shared base type, which adds no fields or operations.
 */
#include "framework/raisers/EventRaiser.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::EventRaiser, "EventRaiser") {}
