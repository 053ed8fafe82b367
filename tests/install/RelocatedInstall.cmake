# Installs the game to a prefix, moves the prefix, and runs `racer validate` and `racer sim` from the new place:
# the executable must find the installed content relative to itself, not in the source tree.
#   cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch folder> -P tests/install/RelocatedInstall.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT BUILD_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch> -P RelocatedInstall.cmake")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
file(RENAME ${WORK_DIR}/prefix ${WORK_DIR}/moved)
set(racer ${WORK_DIR}/moved/bin/racer)
if(NOT EXISTS ${racer} OR NOT IS_DIRECTORY ${WORK_DIR}/moved/share/racer/content)
  message(FATAL_ERROR "the install lacks bin/racer or share/racer/content")
endif()

# The default content folder is the moved prefix's.
run(${racer} validate --help)
string(FIND "${out}" "${WORK_DIR}/moved/share/racer/content" at)
if(at EQUAL -1)
  message(FATAL_ERROR "racer validate --help does not default to the installed content:\n${out}")
endif()
run(${racer} validate)
run(${racer} sim --seed 3)
if(NOT out MATCHES "^race 1: level=1 result=")
  message(FATAL_ERROR "racer sim from the moved prefix printed:\n${out}")
endif()
message("moved install ran: ${out}")
file(REMOVE_RECURSE ${WORK_DIR})
