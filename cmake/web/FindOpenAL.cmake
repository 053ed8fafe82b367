# emscripten's OpenAL, over Web Audio.
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")
endif()
set(OpenAL_FOUND TRUE)
set(OPENAL_FOUND TRUE)
