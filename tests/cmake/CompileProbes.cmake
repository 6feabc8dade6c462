# The build's own enforcement of the floors: a wrong include, written any way, does not compile
# with the include roots a library is given, while a right one does.
#   cmake -DCXX=<compiler> -DSCRATCH=<folder> -DCORE=<roots of lantag_core, |-separated>
#         -DAUTOPLAY=<roots of lantag_autoplay> -P CompileProbes.cmake
cmake_policy(VERSION 3.20)
string(REPLACE "|" ";" CORE "${CORE}")
string(REPLACE "|" ";" AUTOPLAY "${AUTOPLAY}")

# Compiles `text` alone with `roots`; sets `compiled`.
function(compile name text roots)
  set(_file ${SCRATCH}/${name}.cpp)
  file(WRITE ${_file} "${text}\nint main() { return 0; }\n")
  set(_flags -std=c++20 -fsyntax-only)
  foreach(_root ${roots})
    list(APPEND _flags -I${_root})
  endforeach()
  execute_process(COMMAND ${CXX} ${_flags} ${_file} RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
  set(compiled FALSE PARENT_SCOPE)
  if(_rc EQUAL 0)
    set(compiled TRUE PARENT_SCOPE)
  endif()
  set(said "${_err}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${SCRATCH})
set(_faults "")
# name | roots | its include: each must not compile.
set(_wrong
  "core_on_engine|CORE|#include \"platform/engine/Engine.h\""
  "core_spaced|CORE|#  include \"platform/engine/Engine.h\""
  "core_indented|CORE|    #include \"platform/engine/Engine.h\""
  "core_on_game|CORE|#include <shell/Application.h>"
  "autoplay_on_headless|AUTOPLAY|#include \"hosts/headless/Driver.h\""
)
foreach(_probe ${_wrong})
  string(REPLACE "|" ";" _probe "${_probe}")
  list(GET _probe 0 _name)
  list(GET _probe 1 _roots)
  list(GET _probe 2 _text)
  compile(${_name} "${_text}" "${${_roots}}")
  if(compiled)
    list(APPEND _faults "${_name} (${_text}) compiled with the roots of ${_roots}")
  elseif(NOT said MATCHES "No such file")
    list(APPEND _faults "${_name} failed for another reason than a missing header:\n${said}")
  else()
    message(STATUS "does not compile, as it should not: ${_text} (${_roots})")
  endif()
endforeach()

# What each library does include compiles with its roots.
compile(core_right "#include \"platform/core/Node.h\"" "${CORE}")
if(NOT compiled)
  list(APPEND _faults "platform/core/Node.h did not compile with the core's roots:\n${said}")
endif()
compile(autoplay_right "#include \"hosts/autoplay/Autoplay.h\"\n#include \"hosts/gamerunner/GameRunner.h\"" "${AUTOPLAY}")
if(NOT compiled)
  list(APPEND _faults "the bot's headers did not compile with its roots:\n${said}")
endif()

if(_faults)
  list(JOIN _faults "\n" _listed)
  message(FATAL_ERROR "${_listed}")
endif()
