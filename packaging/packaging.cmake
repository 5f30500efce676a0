# Installing the game the way Debian installs games, and the two packages that `make package`
# makes with CPack: the Debian package (the "system" component) and an archive of the portable
# program folder (the "portable" component, which a plain install leaves out).

set(MOKUSERA_RELEASE_DATE 2026-12-22)
set(MOKUSERA_RELEASE_TIME "Tue, 22 Dec 2026 09:00:00 +0000")
set(MOKUSERA_MAINTAINER
    "the モクセラ developers <maintainers@users.noreply.c-seed-3238b8a9.example>")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${CMAKE_BINARY_DIR}/packaging)

# The texts that show the version or the release date.
configure_file(${packaging}/${MOKUSERA_ID}.metainfo.xml.in ${staged}/${MOKUSERA_ID}.metainfo.xml
               @ONLY)
configure_file(${packaging}/mokusera.6.in ${staged}/mokusera.6 @ONLY)
configure_file(${packaging}/changelog.in ${staged}/changelog @ONLY)
configure_file(${packaging}/README.portable ${staged}/README @ONLY)

# Debian wants both compressed, and without a time stamp so that a rebuild gives the same bytes.
find_program(MOKUSERA_GZIP gzip REQUIRED)
set(compressed)
foreach(name mokusera.6 changelog)
  add_custom_command(OUTPUT ${staged}/${name}.gz
    COMMAND ${MOKUSERA_GZIP} -9nkf ${name}
    DEPENDS ${staged}/${name}
    WORKING_DIRECTORY ${staged})
  list(APPEND compressed ${staged}/${name}.gz)
endforeach()

# The icons: one drawing, sharpened for each size of the hicolor theme.
find_program(MOKUSERA_ICON_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(MOKUSERA_RSVG_CONVERT rsvg-convert REQUIRED)
set(MOKUSERA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(draw ${packaging}/icons/draw-icon)
add_custom_command(OUTPUT ${staged}/icons/scalable/${MOKUSERA_ID}.svg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons/scalable
  COMMAND ${MOKUSERA_ICON_PYTHON} ${draw} scalable ${staged}/icons/scalable/${MOKUSERA_ID}.svg
  DEPENDS ${draw})
set(icons ${staged}/icons/scalable/${MOKUSERA_ID}.svg)
foreach(size IN LISTS MOKUSERA_ICON_SIZES)
  set(dir ${staged}/icons/${size}x${size})
  add_custom_command(OUTPUT ${dir}/${MOKUSERA_ID}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${MOKUSERA_ICON_PYTHON} ${draw} ${size} ${dir}/${MOKUSERA_ID}.svg
    COMMAND ${MOKUSERA_RSVG_CONVERT} -w ${size} -h ${size} -o ${dir}/${MOKUSERA_ID}.png
            ${dir}/${MOKUSERA_ID}.svg
    DEPENDS ${draw})
  list(APPEND icons ${dir}/${MOKUSERA_ID}.png)
endforeach()
add_custom_target(packaging_data ALL DEPENDS ${compressed} ${icons})

# The command's name on PATH: a relative link into the program folder.
file(CREATE_LINK ../lib/games/mokusera/mokusera ${staged}/mokusera SYMBOLIC)

# Debian's layout for games: the program folder in /usr/lib/games, the command in /usr/games.
set(programs lib/games/mokusera)
install(TARGETS mokusera RUNTIME DESTINATION ${programs} COMPONENT system)
install(FILES ${PROJECT_SOURCE_DIR}/help/help.htm DESTINATION ${programs}/help COMPONENT system)
# Only here, beside the installed program, does the marker tell it to keep its settings in the
# user's folder.
install(FILES ${packaging}/installed-copy DESTINATION ${programs} COMPONENT system)
install(FILES ${staged}/mokusera DESTINATION games COMPONENT system)
install(FILES ${packaging}/${MOKUSERA_ID}.desktop DESTINATION share/applications
        COMPONENT system)
install(FILES ${staged}/${MOKUSERA_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT system)
install(FILES ${staged}/icons/scalable/${MOKUSERA_ID}.svg
        DESTINATION share/icons/hicolor/scalable/apps COMPONENT system)
foreach(size IN LISTS MOKUSERA_ICON_SIZES)
  install(FILES ${staged}/icons/${size}x${size}/${MOKUSERA_ID}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT system)
endforeach()
install(FILES ${staged}/mokusera.6.gz DESTINATION share/man/man6 COMPONENT system)
install(FILES ${packaging}/copyright ${staged}/changelog.gz DESTINATION share/doc/mokusera
        COMPONENT system)
# The override goes in only where this release's lintian knows its tag: an older one calls an
# override of a tag it does not know an error.
find_program(MOKUSERA_LINTIAN_EXPLAIN lintian-explain-tags)
if(MOKUSERA_LINTIAN_EXPLAIN)
  execute_process(COMMAND ${MOKUSERA_LINTIAN_EXPLAIN} appstream-metadata-validation-failed
                  RESULT_VARIABLE unknown_tag OUTPUT_QUIET ERROR_QUIET)
  if(unknown_tag EQUAL 0)
    install(FILES ${packaging}/lintian-overrides DESTINATION share/lintian/overrides
            RENAME mokusera COMPONENT system)
  endif()
endif()

# The portable program folder: the program with its help page, as in the build folder.
install(TARGETS mokusera RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/help/help.htm DESTINATION help COMPONENT portable
        EXCLUDE_FROM_ALL)
install(FILES ${staged}/README ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .
        COMPONENT portable EXCLUDE_FROM_ALL)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE MOKUSERA_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)

set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_NAME mokusera)
set(CPACK_PACKAGE_VENDOR "the モクセラ developers")
set(CPACK_PACKAGE_CONTACT "${MOKUSERA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reversi for one player against the computer")
# Debian shows each line as it is: kept under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "A Reversi game for the desktop with a Japanese user interface (モクセラ).
You play the computer on an eight by eight board in a small window; every
stone that is placed or turned grows into place in a short animation.

The computer plays at one of three levels. Before each game you choose
whether you move first or second and the colour of your stones, and the
game keeps your choices for the next time. It plays by mouse or by keyboard
alone, and screen readers can read the board.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Japanese texts need a font that has them; on Wayland, Qt needs its Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-wayland")

# Each generator packs its own component; see the file for why.
set(MOKUSERA_CPACK_BUILD_DIR ${CMAKE_BINARY_DIR})
configure_file(${packaging}/cpack-components.cmake.in ${staged}/cpack-components.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${staged}/cpack-components.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${packaging}/installed-size.cmake)

include(CPack)

set(MOKUSERA_DIST_DIR "" CACHE PATH "Where make package puts the packages; the tests check them")
set(MOKUSERA_OTHER_DEBS "" CACHE STRING
    "Debian packages built on another release, which the tests install and play here as well")
if(MOKUSERA_TESTS AND MOKUSERA_DIST_DIR)
  add_subdirectory(tests/package)
endif()
