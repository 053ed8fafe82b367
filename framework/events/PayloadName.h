#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace ZentroFramework::Events {

/// The payload type's name in the events' text form ("GameEventBase<Int32>").
template <class T>
const char* PayloadName();

/// Text form of a payload value; absent references read "null".
template <class T>
std::string PayloadText(const T& value);

}  // namespace ZentroFramework::Events
