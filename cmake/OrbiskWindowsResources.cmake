# Windows resources of the programs: the icon MAINICON, made at build time
# from the SVG drawing at 16 to 256 pixels, and a version record with the
# project's version; for a window, also the application manifest (the
# classic window's, or the one given).
#   orbisk_windows_resources(TARGET DESCRIPTION [MANIFEST [TEMPLATE]])
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(ORBISK_ICON "${CMAKE_BINARY_DIR}/windows-icon/orbisk.ico")
set(_orbisk_icon_svg "${PROJECT_SOURCE_DIR}/src/qt/icons/orbisk.svg")
set(_orbisk_icon_pngs)
foreach(size 16 24 32 48 64 128 256)
  set(png "${CMAKE_BINARY_DIR}/windows-icon/${size}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/windows-icon"
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${_orbisk_icon_svg}
    DEPENDS "${_orbisk_icon_svg}"
    VERBATIM)
  list(APPEND _orbisk_icon_pngs "${png}")
endforeach()
# The largest image stays PNG inside the icon, as Windows expects at 256 px.
list(POP_BACK _orbisk_icon_pngs _orbisk_icon_256)
add_custom_command(OUTPUT "${ORBISK_ICON}"
  COMMAND ${ICOTOOL} --create --output=${ORBISK_ICON} ${_orbisk_icon_pngs} --raw=${_orbisk_icon_256}
  DEPENDS ${_orbisk_icon_pngs} "${_orbisk_icon_256}"
  VERBATIM)
add_custom_target(orbisk_windows_icon DEPENDS "${ORBISK_ICON}")

function(orbisk_windows_resources target description)
  set(ORBISK_FILE_NAME ${target})
  set(ORBISK_FILE_DESCRIPTION "${description}")
  set(ORBISK_MANIFEST_LINE "")
  if(ARGV2 STREQUAL "MANIFEST")
    set(manifest "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
    set(template "${PROJECT_SOURCE_DIR}/src/win32/resources/orbisk.manifest.in")
    if(ARGC GREATER 3)
      set(template "${ARGV3}")
    endif()
    configure_file("${template}" "${manifest}" @ONLY)
    set(ORBISK_MANIFEST_LINE "1 24 \"${manifest}\"")  # CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/src/win32/resources/version.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${ORBISK_ICON};${manifest}")
  add_dependencies(${target} orbisk_windows_icon)
endfunction()
