/*
 * Binds string names to fields and operations of the test types, so that content text can set a
 * field or call an operation by name. The ContentTest prefix is part of the type name that content
 * has to write.
 */
#include "tests/platform/content/ContentTestTypes.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(content_test::Point, "ContentTest.Point") {
    type.Field("x", &Point::x);
    type.Field("label", &Point::label);
}

// The records a test reads back, such as pokes, counted, said and followed, are left unregistered,
// so content has no name by which to set them.
RACER_DEFINE_TYPE(content_test::Probe, "ContentTest.Probe") {
    type.Field("flag", &Probe::flag);
    type.Field("small", &Probe::small);
    type.Field("port", &Probe::port);
    type.Field("count", &Probe::count);
    type.Field("big", &Probe::big);
    type.Field("huge", &Probe::huge);
    type.Field("speed", &Probe::speed);
    type.Field("precise", &Probe::precise);
    type.Field("label", &Probe::label);
    type.Field("v2", &Probe::v2);
    type.Field("v3", &Probe::v3);
    type.Field("v4", &Probe::v4);
    type.Field("turn", &Probe::turn);
    type.Field("tint", &Probe::tint);
    type.Field("mood", &Probe::mood);
    type.Field("event", &Probe::event);
    type.Field("target", &Probe::target);
    type.Field("peer", &Probe::peer);
    type.Field("prefab", &Probe::prefab);
    type.Field("onPoke", &Probe::onPoke);
    type.Field("onCount", &Probe::onCount);
    type.Field("onObject", &Probe::onObject);
    type.Field("numbers", &Probe::numbers);
    type.Field("points", &Probe::points);
    type.Field("point", &Probe::point);
    type.Operation("Poke", &Probe::Poke);
    type.Operation("Count", &Probe::Count);
    type.Operation("Say", &Probe::Say);
    type.Operation("SetSpeed", &Probe::SetSpeed);
    type.Operation("SetMood", &Probe::SetMood);
    type.Operation("Follow", &Probe::Follow);
    type.Operation("OnScene", &Probe::OnScene);
}

RACER_DEFINE_TYPE(content_test::RequiredProbe, "ContentTest.RequiredProbe") {
    // Leaving target out is an error, even when the component gives no fields at all, while an
    // explicit null is accepted.
    type.Field("target", &RequiredProbe::target).Required();
    type.Field("note", &RequiredProbe::note);
}

// What OnEnable records (enables, valueAtEnable, hadPartnerAtEnable) has no registered name
// either.
RACER_DEFINE_TYPE(content_test::AssetProbe, "ContentTest.AssetProbe") {
    type.Field("value", &AssetProbe::value);
    type.Field("partner", &AssetProbe::partner);
    type.Field("prefab", &AssetProbe::prefab);
    type.Operation("Bump", &AssetProbe::Bump);
}
