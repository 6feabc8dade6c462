# Checks that the game's folders include only downwards: a file may include its own folder and
# the folders below it, never a folder above it or a scene folder beside its own.
#   cmake -DSOURCE_DIR=<top of the sources> -P cmake/CheckLayers.cmake
# Exits with an error naming every include that points the wrong way.

# Each folder with its floor; the scene folders share one floor and include none of each other.
set(_floors platform:0 shell:1 match:2 frontend:3 runner:3 tagger:3 results:3 hosts:4)
foreach(_pair ${_floors})
  string(REPLACE ":" ";" _pair ${_pair})
  list(GET _pair 0 _folder)
  list(GET _pair 1 _floor)
  set(_floor_of_${_folder} ${_floor})
  list(APPEND _folders ${_folder})
endforeach()

set(_wrong "")
foreach(_folder ${_folders})
  file(GLOB_RECURSE _files "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.cpp")
  foreach(_file ${_files})
    file(STRINGS ${_file} _includes REGEX "^#include \"[a-z]+/")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" _target "${_line}")
      if(_target STREQUAL _folder OR NOT DEFINED _floor_of_${_target})
        continue()
      endif()
      if(NOT _floor_of_${_target} LESS _floor_of_${_folder})
        file(RELATIVE_PATH _shown ${SOURCE_DIR} ${_file})
        list(APPEND _wrong "${_shown}: ${_line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_wrong)
  list(JOIN _wrong "\n  " _listed)
  message(FATAL_ERROR "includes that point upwards or sideways:\n  ${_listed}")
endif()
message(STATUS "every include points downwards")
