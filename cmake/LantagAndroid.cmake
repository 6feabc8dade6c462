# The device build of the Android library: only liblantag_android.so and the engine and game
# libraries it links. No asset generator (the pack comes from a host build,
# LANTAG_ANDROID_PACK), no tests, benchmarks, desktop, headless or browser hosts.
#
# Every dependency is found for the target only: the toolchain file roots find_package and
# find_library in the target's sysroot (CMAKE_FIND_ROOT_PATH), and pkg-config is pointed at the
# .pc files under those roots, never at the build machine's own.
set(LANTAG_ANDROID_PACK "" CACHE PATH "The asset pack a host build generated (its assets/pack folder)")
if(NOT IS_DIRECTORY "${LANTAG_ANDROID_PACK}")
  message(FATAL_ERROR "LANTAG_ANDROID_PACK must name the asset pack of a host build (build/NAME/assets/pack)")
endif()
if(LANTAG_BUILD_TESTS OR LANTAG_BUILD_BENCH OR LANTAG_FUZZ)
  message(STATUS "LANTAG_ANDROID_ONLY: tests, benchmarks and fuzz targets are not part of a device build")
endif()

# A dependency the target has as a static library is linked in (find_library tries .a first,
# pugixml's static target is taken): nothing beside the library to package, no soname needed.
set(LANTAG_LINK_STATIC ON)
list(PREPEND CMAKE_FIND_LIBRARY_SUFFIXES .a)
list(REMOVE_DUPLICATES CMAKE_FIND_LIBRARY_SUFFIXES)

if(CMAKE_CROSSCOMPILING)
  # The target's .pc files only: under a prefix of the target's own (the NDK's dependencies)
  # all of its lib/ and share/; under the build machine's root (a multiarch cross build) the
  # target architecture's folders alone, not the machine's /usr/lib/pkgconfig and
  # /usr/share/pkgconfig.
  set(_pc_dirs)
  foreach(_root ${CMAKE_SYSROOT} ${CMAKE_FIND_ROOT_PATH})
    string(REGEX REPLACE "/$" "" _root "${_root}")
    set(_dirs lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig)
    if(NOT _root STREQUAL "")
      list(APPEND _dirs lib/pkgconfig share/pkgconfig usr/lib/pkgconfig usr/share/pkgconfig)
    endif()
    foreach(_dir ${_dirs})
      if(IS_DIRECTORY "${_root}/${_dir}")
        list(APPEND _pc_dirs "${_root}/${_dir}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _pc_dirs)
  string(REPLACE ";" ":" _pc_dirs "${_pc_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${_pc_dirs}")
  set(ENV{PKG_CONFIG_PATH} "")
  message(STATUS "LANTAG_ANDROID_ONLY: pkg-config reads the target's ${_pc_dirs}")
endif()

lantag_add_subdirs(platform shell match runner tagger frontend results)
add_subdirectory(hosts/common)
add_subdirectory(hosts/android)
