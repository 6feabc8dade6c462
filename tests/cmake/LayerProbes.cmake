# The layer check on small trees of its own: each probe is one wrong include, planted alone in
# a fresh tree, and the check must refuse it and name it; a tree of right includes, written
# every way an include can be written, must pass.
#   cmake -DCHECK=<cmake/CheckLayers.cmake> -DSCRATCH=<empty folder> -P LayerProbes.cmake
cmake_policy(VERSION 3.20)

# Runs the check on a tree holding only `file` with `text`; sets `failed` and `said`.
function(check_tree name file text)
  set(_tree ${SCRATCH}/${name})
  file(REMOVE_RECURSE ${_tree})
  file(WRITE ${_tree}/${file} "#pragma once\n${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${_tree} -P ${CHECK}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(failed FALSE PARENT_SCOPE)
  if(NOT _rc EQUAL 0)
    set(failed TRUE PARENT_SCOPE)
  endif()
  set(said "${_out}${_err}" PARENT_SCOPE)
endfunction()

set(_faults "")
# name | file | its include: each must be refused.
set(_probes
  "spaced|shell/Probe.h|#  include \"hosts/desktop/DesktopGame.h\""
  "indented|match/Probe.h|    #include \"frontend/MainMenu.h\""
  "autoplay_on_headless|hosts/autoplay/Probe.h|#include \"hosts/headless/Driver.h\""
  "core_on_engine|platform/core/Probe.h|#include \"platform/engine/Engine.h\""
  "core_on_director|platform/core/Probe.cpp|#include \"platform/director/Director.h\""
  "core_on_actions|platform/core/Probe.cpp|#include \"platform/actions/Action.h\""
  "render_on_nodes|platform/render/Probe.cpp|#include \"platform/nodes/Sprite.h\""
  "nodes_on_director|platform/nodes/Probe.cpp|#include \"platform/director/Director.h\""
  "store_beside_host|platform/store/Probe.cpp|#include \"platform/host/HostServices.h\""
  "angle_brackets|runner/Probe.h|#include <tagger/TaggerScene.h>"
  "climbing|shell/Probe.h|#include \"../match/Match.h\""
  "engine_test_on_game|tests/platform/core/Probe.cpp|#include \"shell/Application.h\""
)
foreach(_probe ${_probes})
  string(REPLACE "|" ";" _probe "${_probe}")
  list(GET _probe 0 _name)
  list(GET _probe 1 _file)
  list(GET _probe 2 _text)
  check_tree(${_name} ${_file} "${_text}")
  if(NOT failed)
    list(APPEND _faults "probe ${_name} (${_file}: ${_text}) passed the check")
  elseif(NOT said MATCHES "${_file}")
    list(APPEND _faults "probe ${_name} failed without naming ${_file}:\n${said}")
  else()
    message(STATUS "refused as it should be: ${_file}: ${_text}")
  endif()
endforeach()

# Right includes in every spelling, and a library's header that shares no folder with ours.
check_tree(right hosts/headless/Probe.h
  "#include \"hosts/autoplay/Autoplay.h\"\n#  include \"platform/engine/Engine.h\"\n  #include <shell/Application.h>\n#include <SDL.h>\n#include \"Driver.h\"")
if(failed)
  list(APPEND _faults "right includes were refused:\n${said}")
endif()

if(_faults)
  list(JOIN _faults "\n" _listed)
  message(FATAL_ERROR "${_listed}")
endif()
