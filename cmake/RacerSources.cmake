# Collects the .cpp files of the given folders; new files are picked up on the next build.
function(racer_glob_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  # Backends with their own targets live in folders that hold a CMakeLists.txt of their own.
  list(FILTER all EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/platform/(window|audio/openal)/")
  set(${out} ${all} PARENT_SCOPE)
endfunction()
