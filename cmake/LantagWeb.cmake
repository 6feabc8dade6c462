# The web build: the game as a page, compiled by Debian's emscripten. It has the engine with its
# web backends (platform/*/web/, the GLES2 renderer on WebGL), the game's folders and
# hosts/web, and nothing that needs SDL, SQLite or pugixml. The asset pack comes from a native
# build (LANTAG_WEB_ASSET_PACK); the native build's hosts/web drives this one and its tests
# run the page in Chromium.
set(LANTAG_WEB_ASSET_PACK "" CACHE PATH "The asset pack a native build generated (its assets/pack folder)")
if(NOT IS_DIRECTORY "${LANTAG_WEB_ASSET_PACK}")
  message(FATAL_ERROR "LANTAG_WEB_ASSET_PACK must name the asset pack of a native build (build/NAME/assets/pack)")
endif()

# C++ exceptions are off by default in emscripten; the engine throws and catches.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

lantag_add_subdirs(platform shell match runner tagger frontend results)
add_subdirectory(hosts/common)
add_subdirectory(hosts/web)
