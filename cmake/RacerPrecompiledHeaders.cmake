# Precompiled headers: the standard library and the core headers nearly every file includes (the type builder
# among them) are compiled once in platform_core and reused by every module built with the same flags.
# Modules only ever get headers of modules they may use; JSON stays with the content loader.
option(RACER_PRECOMPILED_HEADERS "Precompile the widely included headers" ON)
if(RACER_PRECOMPILED_HEADERS)
  set(RACER_PCH_STD <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <string_view>
    <unordered_map> <vector>)
  set(RACER_PCH_CORE)
  foreach(h core/World.h core/Component.h core/SceneObject.h core/Math.h log/Logger.h reflect/TypeInfo.h
      reflect/CallbackList.h)
    list(APPEND RACER_PCH_CORE ${CMAKE_SOURCE_DIR}/platform/${h})
  endforeach()
  target_precompile_headers(platform_core PRIVATE ${RACER_PCH_STD} ${RACER_PCH_CORE})
  target_precompile_headers(platform_content PRIVATE ${RACER_PCH_STD} ${RACER_PCH_CORE} <nlohmann/json.hpp>)
  get_property(built GLOBAL PROPERTY RACER_BUILT_MODULES)
  foreach(m IN LISTS built)
    get_target_property(sources ${m} SOURCES)
    list(LENGTH sources count)
    # A precompiled header pays off from a few files on; one-file modules compile without.
    if(NOT m MATCHES "^platform_(core|content)$" AND count GREATER 2)
      target_precompile_headers(${m} REUSE_FROM platform_core)
    endif()
  endforeach()
endif()
