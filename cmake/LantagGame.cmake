# The game is split into one static library per subsystem folder. Scenes lead to each other
# across folders (the menu to team selection, the match to its results and back), so the
# libraries depend on each other in a cycle, which static libraries allow.
set_property(GLOBAL PROPERTY LANTAG_GAME_LIBRARIES "")

function(lantag_game_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
  endif()
  set_property(GLOBAL APPEND PROPERTY LANTAG_GAME_LIBRARIES ${name})
endfunction()

# Links every game library to the engine and to each other; `lantag_game` stands for all of them.
function(lantag_link_game)
  get_property(libs GLOBAL PROPERTY LANTAG_GAME_LIBRARIES)
  add_library(lantag_game INTERFACE)
  foreach(lib ${libs})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR})
    foreach(engine lantag_core lantag_graphics)
      if(TARGET ${engine})
        target_link_libraries(${lib} PUBLIC ${engine})
      endif()
    endforeach()
    foreach(other ${libs})
      get_target_property(other_type ${other} TYPE)
      if(NOT other STREQUAL lib AND NOT other_type STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(${lib} PUBLIC ${other})
      endif()
    endforeach()
    target_link_libraries(lantag_game INTERFACE ${lib})
    # A reference found late in the cycle (the menu's team selection reaching the match
    # through the loading scene) needs the whole cycle scanned again.
    set_property(TARGET ${lib} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
  endforeach()
endfunction()
