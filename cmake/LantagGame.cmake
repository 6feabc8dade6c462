# The game is split into one static library per subsystem folder, each linked only to what lies
# below it: the engine (platform/), then shell/, then match/, then the scene folders side by
# side (frontend/, runner/, tagger/, results/), then hosts/. A scene reaches its successor by
# name through the scene registry in shell/, so no scene library needs another.

# Adds the static library `name` of the folder's sources, linked PUBLIC to `below`.
function(lantag_game_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;BELOW")
  add_library(${name} STATIC ${arg_SOURCES})
  file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  lantag_include_root(${name} ${_folder})
  target_link_libraries(${name} PUBLIC ${arg_BELOW})
endfunction()
