/*
 * Registers the tuning fields of GameConfigs with the reflection system, pairing each member with
 * a name. It holds no values of its own: defaults sit in the class, and racers read the results
 * through its getters.
 */
#include "race/GameConfigs.h"
#include "platform/reflect/TypeBuilder.h"

namespace GameAssets::Scripts {

RACER_DEFINE_TYPE(GameAssets::Scripts::GameConfigs, "GameConfigs") {
    // Each string matches its member's spelling. A new tuning number needs a line here as well as
    // a member and getter in the class, or the type description will not include it.
    type.Field("horizontalMovementSpeed", &GameConfigs::horizontalMovementSpeed);
    type.Field("playerHorizontalClampedXValue", &GameConfigs::playerHorizontalClampedXValue);
    type.Field("walkMinSpeed", &GameConfigs::walkMinSpeed);
    type.Field("walkMaxSpeed", &GameConfigs::walkMaxSpeed);
    type.Field("accelerateSpeed", &GameConfigs::accelerateSpeed);
    type.Field("carMinRotation", &GameConfigs::carMinRotation);
    type.Field("carMaxRotation", &GameConfigs::carMaxRotation);
    type.Field("carRotationSpeed", &GameConfigs::carRotationSpeed);
    type.Field("tiltSpeed", &GameConfigs::tiltSpeed);
    type.Field("tiltClampedAngle", &GameConfigs::tiltClampedAngle);
    type.Field("jumpPower", &GameConfigs::jumpPower);
    type.Field("jumpDuration", &GameConfigs::jumpDuration);
    type.Field("obstacleCrashForce", &GameConfigs::obstacleCrashForce);
    type.Field("carTireCrashForce", &GameConfigs::carTireCrashForce);
    type.Field("carMinSpeed", &GameConfigs::carMinSpeed);
    type.Field("carMaxSpeed", &GameConfigs::carMaxSpeed);
    type.Field("carParamotorMinSpeed", &GameConfigs::carParamotorMinSpeed);
    type.Field("carParamotorMaxSpeed", &GameConfigs::carParamotorMaxSpeed);
    type.Field("cameraShakeDuration", &GameConfigs::cameraShakeDuration);
    type.Field("cameraShakeStrength", &GameConfigs::cameraShakeStrength);
    // The one vector among these fields; the others are single floats.
    type.Field("overlapBoxSize", &GameConfigs::overlapBoxSize);
    type.Field("aiClampedTiltAngle", &GameConfigs::aiClampedTiltAngle);
    type.Field("aiMaxDistanceToPlayer", &GameConfigs::aiMaxDistanceToPlayer);
    type.Field("aiMinDistanceToPlayer", &GameConfigs::aiMinDistanceToPlayer);
}

}  // namespace GameAssets::Scripts
