# The Windows packages, made by the target windows_packages
# (scripts/windows.sh does it all):
#   orbisk-<version>-win64.zip        orbisk.exe, OrbiskPlanner.exe,
#                                     orbisk-calc.exe and a read-me, in a
#                                     folder of that name
#   orbisk-<version>-win64-setup.exe  the installer (packaging/windows/orbisk.nsi)
find_program(MAKENSIS makensis REQUIRED)

set(_name orbisk-${PROJECT_VERSION}-win64)
set(_stage "${CMAKE_BINARY_DIR}/stage/${_name}")
configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in" "${CMAKE_BINARY_DIR}/README.txt"
  @ONLY NEWLINE_STYLE CRLF)
install(FILES "${CMAKE_BINARY_DIR}/README.txt" DESTINATION .)

add_custom_target(windows_packages
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/stage"
  COMMAND ${CMAKE_COMMAND} --install "${CMAKE_BINARY_DIR}" --prefix "${_stage}" --strip
  COMMAND ${CMAKE_COMMAND} -E chdir "${CMAKE_BINARY_DIR}/stage"
          ${CMAKE_COMMAND} -E tar cf "${CMAKE_BINARY_DIR}/${_name}.zip" --format=zip ${_name}
  COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} "-DSTAGE=${_stage}" "-DICON=${ORBISK_ICON}"
          "-DOUTFILE=${CMAKE_BINARY_DIR}/${_name}-setup.exe" "${PROJECT_SOURCE_DIR}/packaging/windows/orbisk.nsi"
  BYPRODUCTS "${CMAKE_BINARY_DIR}/${_name}.zip" "${CMAKE_BINARY_DIR}/${_name}-setup.exe"
  VERBATIM)
add_dependencies(windows_packages orbisk-calc orbisk_windows_icon)
if(TARGET orbisk)
  add_dependencies(windows_packages orbisk)
endif()
if(TARGET OrbiskPlanner)
  add_dependencies(windows_packages OrbiskPlanner)
endif()
