/*
 * Registers the raisers' common base as abstract, without any fields.
 */
#include "framework/raisers/EventRaiser.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(ZentroFramework::EventRaisers::EventRaiser, "EventRaiser") { type.Abstract(); }
