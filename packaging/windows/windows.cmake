# The Windows program: the game's icon as its icon resource and the version in its file
# properties. The installer and the portable archive are made from the build by
# tools/windows-dist. Included where the program is made.

set(windows_packaging ${PROJECT_SOURCE_DIR}/packaging/windows)
set(windows_staged ${CMAKE_BINARY_DIR}/packaging/windows)

# The icon: the same drawing as on the Linux desktops, sharpened for each size Windows shows.
find_program(MOKUSERA_ICON_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(MOKUSERA_RSVG_CONVERT rsvg-convert REQUIRED)
set(draw ${PROJECT_SOURCE_DIR}/packaging/icons/draw-icon)
set(MOKUSERA_ICO ${windows_staged}/mokusera.ico)
set(pngs)
set(commands)
foreach(size 16 24 32 48 64 256)
  list(APPEND commands
    COMMAND ${MOKUSERA_ICON_PYTHON} ${draw} ${size} ${windows_staged}/icon-${size}.svg
    COMMAND ${MOKUSERA_RSVG_CONVERT} -w ${size} -h ${size} -o ${windows_staged}/icon-${size}.png
            ${windows_staged}/icon-${size}.svg)
  list(APPEND pngs ${windows_staged}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${MOKUSERA_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_staged}
  ${commands}
  COMMAND ${MOKUSERA_ICON_PYTHON} ${windows_packaging}/make-ico ${MOKUSERA_ICO} ${pngs}
  DEPENDS ${draw} ${windows_packaging}/make-ico)

add_custom_target(windows_icon DEPENDS ${MOKUSERA_ICO})

# windres reads the resource script as UTF-8 (the game's name in the file properties).
configure_file(${windows_packaging}/mokusera.rc.in ${windows_staged}/mokusera.rc @ONLY)
set_source_files_properties(${windows_staged}/mokusera.rc PROPERTIES OBJECT_DEPENDS ${MOKUSERA_ICO})
target_sources(mokusera PRIVATE ${windows_staged}/mokusera.rc)
target_compile_options(mokusera PRIVATE $<$<COMPILE_LANGUAGE:RC>:--codepage=65001>)
add_dependencies(mokusera windows_icon)
