# Include roots: every library sees the headers of its own folders and of what it links, and no
# others, so an include of a folder it does not depend on does not compile. Includes keep their
# spelling from the top of the sources (`#include "platform/core/Node.h"`): each library's root
# is a folder of the build tree holding only links to its own source folders,
#   build/<preset>/include-roots/<library>/platform/core -> <sources>/platform/core
# and it is given that root alone (PUBLIC, so what links it sees it too). No target is given
# the top of the sources.

# Gives `target` a root of its own holding `folders` (paths from the top of the sources).
# The root is PUBLIC for a library and PRIVATE for a program; PRIVATE or INTERFACE ahead of
# the folders says so instead.
function(lantag_include_root target)
  set(_scope "")
  set(_folders ${ARGN})
  list(GET _folders 0 _first)
  if(_first MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
    set(_scope ${_first})
    list(REMOVE_AT _folders 0)
  endif()
  if(NOT _scope)
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      set(_scope PRIVATE)
    elseif(_type STREQUAL "INTERFACE_LIBRARY")
      set(_scope INTERFACE)
    else()
      set(_scope PUBLIC)
    endif()
  endif()
  set(_root ${CMAKE_BINARY_DIR}/include-roots/${target})
  get_property(_made GLOBAL PROPERTY _lantag_root_made_${target})
  if(NOT _made)
    file(REMOVE_RECURSE ${_root})  # links of an earlier configuration go
    set_property(GLOBAL PROPERTY _lantag_root_made_${target} TRUE)
  endif()
  foreach(_folder ${_folders})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${_folder})
      message(FATAL_ERROR "lantag_include_root(${target}): no folder ${_folder}")
    endif()
    get_filename_component(_parent ${_root}/${_folder} DIRECTORY)
    file(MAKE_DIRECTORY ${_parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${_folder} ${_root}/${_folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${_scope} ${_root})
endfunction()
