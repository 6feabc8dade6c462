# Adds each named subfolder of the current source folder that has a CMakeLists.txt.
macro(lantag_add_subdirs)
  foreach(_lantag_sub ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_lantag_sub}/CMakeLists.txt")
      add_subdirectory(${_lantag_sub})
    endif()
  endforeach()
endmacro()
