# Manual pages, the changelog and copyright, and the Debian package
# built with CPack:  cpack --config <build>/CPackConfig.cmake
# (scripts/package.sh does it all).

find_program(GZIP gzip REQUIRED)

# Debian wants manual pages and the changelog compressed, reproducibly (-n).
function(orbisk_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

set(_gen ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_gen})
set(_man_pages orbisk orbisk-calc orbisk-planner)
set(_compressed)
foreach(page IN LISTS _man_pages)
  orbisk_gzip(${CMAKE_SOURCE_DIR}/doc/man/${page}.1 ${_gen}/${page}.1.gz)
  list(APPEND _compressed ${_gen}/${page}.1.gz)
  install(FILES ${_gen}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The manual pages in other languages, doc/man/LANG/PAGE.1.
file(GLOB _translated_pages RELATIVE ${CMAKE_SOURCE_DIR}/doc/man ${CMAKE_SOURCE_DIR}/doc/man/*/*.1)
foreach(page IN LISTS _translated_pages)
  get_filename_component(_language ${page} DIRECTORY)
  get_filename_component(_name ${page} NAME)
  file(MAKE_DIRECTORY ${_gen}/${_language})
  orbisk_gzip(${CMAKE_SOURCE_DIR}/doc/man/${page} ${_gen}/${_language}/${_name}.gz)
  list(APPEND _compressed ${_gen}/${_language}/${_name}.gz)
  install(FILES ${_gen}/${_language}/${_name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${_language}/man1)
endforeach()
orbisk_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${_gen}/changelog.gz)
list(APPEND _compressed ${_gen}/changelog.gz)
add_custom_target(orbisk_docs ALL DEPENDS ${_compressed})
install(FILES ${_gen}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbisk)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbisk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orbisk developers")
set(CPACK_PACKAGE_CONTACT "Orbisk developers <orbisk@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "knurl wheel calculator: crest count and perfect work diameter")
# CPack puts the summary first and marks the empty line as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orbisk is a small desktop calculator for knurling. Given the diameter of a\n"
  "knurl wheel, its number of teeth and the nominal diameter of the work, it\n"
  "shows how many crests fit round the work and the perfect work diameter,\n"
  "whose circumference holds a whole number of the wheel's pitches.\n"
  "\n"
  "The package holds the window, orbisk, and its command-line twin,\n"
  "orbisk-calc, which also lists every perfect diameter a wheel tracks on\n"
  "within a range, and the planning window, orbisk-planner, which judges a\n"
  "blank, says what to change and keeps the user's own wheels.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
