# Installing the game as a player installs it: `cmake --install` lays out the window, the
# headless driver, the asset pack, the menu entry, icons, software-centre metadata and manual
# pages under a prefix, and CPack makes a Debian package of that (`cpack -G DEB`, or
# tools/deb for the release build).
#
#   <prefix>/games/lantag, lantag-headless    (games live apart from other programs on Debian)
#   <prefix>/share/games/lantag/              the asset pack (the programs find it from where they lie)
#   <prefix>/share/applications/org.lantag.lantag.desktop
#   <prefix>/share/icons/hicolor/NxN/apps/lantag.png
#   <prefix>/share/metainfo/org.lantag.lantag.metainfo.xml
#   <prefix>/share/man/man6/lantag.6.gz, lantag-headless.6.gz
#   <prefix>/share/doc/lantag/                copyright, changelog, the screenshots to publish
if(NOT TARGET lantag OR NOT TARGET lantag-headless OR NOT TARGET lantag_assets)
  return()
endif()
include(GNUInstallDirs)
# Folders as Debian lays them out, whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(LANTAG_HOMEPAGE "https://lantag.example.org" CACHE STRING
    "Where the game's page and its screenshots are published (the software-centre metadata links there)")
set(LANTAG_MAINTAINER_EMAIL "developers@lantag.example.org" CACHE STRING "The package maintainer's address")
set(LANTAG_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence, as an SPDX expression")
# The release this version is: set with the version in the top CMakeLists.txt.
set(LANTAG_RELEASE_DATE "2027-01-04")
set(LANTAG_RELEASE_DATE_RFC2822 "Mon, 04 Jan 2027 00:00:00 +0000")

set(_src ${PROJECT_SOURCE_DIR}/hosts/desktop/install)
set(_out ${CMAKE_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${_out}/screenshots)
configure_file(${_src}/org.lantag.lantag.metainfo.xml.in ${_out}/org.lantag.lantag.metainfo.xml @ONLY)
configure_file(${_src}/copyright ${_out}/copyright @ONLY)
configure_file(${_src}/changelog ${_out}/changelog @ONLY)

# Sanitizer builds report nothing of the libraries' own allocations while making these.
set(_run ${CMAKE_COMMAND} -E env LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp
         SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)

# Manual pages from the programs' own --help, in section 6 (games), compressed as Debian wants.
set(_manpages)
foreach(_prog lantag lantag-headless)
  if(_prog STREQUAL "lantag")
    set(_name "lane-crossing tag game for two teams of five")
  else()
    set(_name "the tag game on a virtual clock, played from a script or by a bot")
  endif()
  add_custom_command(OUTPUT ${_out}/${_prog}.6.gz
    COMMAND ${_run} help2man --no-info --section 6 --version-string ${PROJECT_VERSION}
            --name ${_name} --output ${_out}/${_prog}.6 $<TARGET_FILE:${_prog}>
    COMMAND gzip -9nf ${_out}/${_prog}.6
    DEPENDS ${_prog}
    COMMENT "Writing the manual page of ${_prog}"
    VERBATIM)
  list(APPEND _manpages ${_out}/${_prog}.6.gz)
endforeach()

# The screenshots for the software-centre metadata, taken by the driver from the game itself.
set(_shots ${_out}/screenshots/main-menu.png ${_out}/screenshots/match.png)
add_custom_command(OUTPUT ${_shots}
  COMMAND ${_run} $<TARGET_FILE:lantag-headless> --script ${_src}/screenshots.script
          --shots ${_out}/screenshots --trace ${_out}/screenshots/main-menu.trace
  COMMAND ${_run} $<TARGET_FILE:lantag-headless> --scene RunnerScene --set LantagMin=2
          --set LantagSec=0 --set LantagPlayerSelect=1 --set LantagComputerSelect=2
          --script ${_src}/match-screenshot.script --shots ${_out}/screenshots
          --trace ${_out}/screenshots/match.trace
  DEPENDS lantag-headless lantag_assets ${_src}/screenshots.script ${_src}/match-screenshot.script
  COMMENT "Taking the package's screenshots"
  VERBATIM)
add_custom_command(OUTPUT ${_out}/changelog.gz
  COMMAND gzip -9nc ${_out}/changelog > ${_out}/changelog.gz
  DEPENDS ${_out}/changelog
  VERBATIM)
add_custom_target(lantag_install_files ALL DEPENDS ${_manpages} ${_shots} ${_out}/changelog.gz)

install(TARGETS lantag lantag-headless RUNTIME DESTINATION games)
# Relative to the programs: hosts/gamerunner/PackLocation.cpp looks there.
install(DIRECTORY ${LANTAG_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/games/lantag)
install(FILES ${_src}/org.lantag.lantag.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${_out}/org.lantag.lantag.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
# The asset generator draws the icon theme's folders, at the sizes it lists.
install(DIRECTORY ${LANTAG_PAGE_ART_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_out}/copyright ${_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${_shots} DESTINATION ${CMAKE_INSTALL_DOCDIR}/screenshots)

# The Debian package: its dependencies come from the shared libraries the programs link
# (dpkg-shlibdeps), its version from the project's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lantag)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lane-crossing tag game for two teams of five")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lead a team of five through a tournament against five computer teams.
Runners cross four guarded lines to the far side of the court and come
back home while the other team's taggers guard the lines; then the sides
change. Two halves of two minutes, coins, power-ups and teams to unlock.

The package holds the game's window (lantag) and its headless driver
(lantag-headless), which plays the game from a script or by a bot.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Lantag developers <${LANTAG_MAINTAINER_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LANTAG_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES ON)
include(CPack)
