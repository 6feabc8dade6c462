# Checks that the sources include only downwards: a file may include its own folder and the
# folders on floors below its own, never a folder above it or one beside it on the same floor.
#   cmake -DSOURCE_DIR=<top of the sources> -P cmake/CheckLayers.cmake
cmake_policy(VERSION 3.20)
# Exits with an error naming every include that points the wrong way. Every way of writing an
# include counts: `#include`, `#  include`, indented, with quotes or angle brackets; an include
# that climbs with `..` is refused wherever it points. The build enforces the same map (each
# library sees only the include roots of what it links); this check also names what no target
# compiles (a header nobody includes yet) and covers tests/, bench/ and fuzz/.
#
# The floors, from the ground up. A folder belongs to the longest entry its path starts with;
# two folders on one floor are side by side and include none of each other.
set(_floors
  # The engine, inside platform/: nodes and scenes know nothing of who runs them, the
  # renderer draws what it is handed, the director is on top.
  platform/core:0 platform/random:0
  platform/actions:1 platform/scheduler:1 platform/input:1
  platform/resources:2
  platform/render:3
  platform/nodes:4
  platform/audio:5 platform/store:5 platform/host:5
  platform/director:6
  platform/engine:7
  # The engine's own tests see nothing of the game.
  tests/platform:8
  # The game.
  shell:10
  match:11
  frontend:12 runner:12 tagger:12 results:12 assets:12
  # The hosts: every scene registered, the game on a virtual clock, the bot, the programs.
  hosts/common:13
  hosts/gamerunner:14
  hosts/autoplay:15
  hosts/headless:16 hosts/desktop:16 hosts/android:16 hosts/web:16
  hosts:16
  # The tests' shared fixtures, then the tests, the benchmarks and the fuzz targets.
  tests/support:17
  tests:18 bench:18 fuzz:18
)
if(DEFINED FLOORS)
  set(_floors ${FLOORS})  # a map of its own (the check's own test)
endif()

set(_units "")
foreach(_pair ${_floors})
  string(REPLACE ":" ";" _pair ${_pair})
  list(GET _pair 0 _unit)
  list(GET _pair 1 _floor)
  set(_floor_of_${_unit} ${_floor})
  list(APPEND _units ${_unit})
  string(REGEX REPLACE "/.*" "" _top ${_unit})
  list(APPEND _tops ${_top})
endforeach()
list(REMOVE_DUPLICATES _tops)

# The unit (longest entry of the map) that `path` lies in, or "" outside every entry.
function(_unit_of path out)
  set(_best "")
  foreach(_unit ${_units})
    string(LENGTH "${_unit}" _n)
    string(LENGTH "${_best}" _m)
    if((path STREQUAL _unit OR path MATCHES "^${_unit}/") AND _n GREATER _m)
      set(_best ${_unit})
    endif()
  endforeach()
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

set(_directive "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
set(_wrong "")
foreach(_top ${_tops})
  file(GLOB_RECURSE _files
    "${SOURCE_DIR}/${_top}/*.h" "${SOURCE_DIR}/${_top}/*.hpp" "${SOURCE_DIR}/${_top}/*.cpp"
    "${SOURCE_DIR}/${_top}/*.c" "${SOURCE_DIR}/${_top}/*.inc")
  foreach(_file ${_files})
    file(RELATIVE_PATH _shown ${SOURCE_DIR} ${_file})
    _unit_of(${_shown} _from)
    if(_from STREQUAL "")
      continue()
    endif()
    file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(_line ${_lines})
      if(NOT _line MATCHES "${_directive}")
        continue()
      endif()
      set(_path "${CMAKE_MATCH_1}")
      if(_path MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND _wrong "${_shown}: ${_line}   (climbs with ..)")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" _first "${_path}")
      if(_first STREQUAL _path OR NOT _first IN_LIST _tops)
        continue()  # beside the file itself, or a library's header (SDL, gtest, ...)
      endif()
      _unit_of("${_path}" _to)
      if(_to STREQUAL "")
        list(APPEND _wrong "${_shown}: ${_line}   (a folder with no floor)")
      elseif(NOT _to STREQUAL _from AND NOT _floor_of_${_to} LESS _floor_of_${_from})
        list(APPEND _wrong "${_shown}: ${_line}   (${_from} is on floor ${_floor_of_${_from}}, ${_to} on ${_floor_of_${_to}})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_wrong)
  list(JOIN _wrong "\n  " _listed)
  message(FATAL_ERROR "includes that point upwards or sideways:\n  ${_listed}")
endif()
message(STATUS "every include points downwards")
