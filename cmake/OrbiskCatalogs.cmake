# The catalogs of po/ built into a target: each .po checked and compiled by
# the build host's msgfmt (GNU gettext) into the bytes of a generated
# embedded_catalogs.inc, which src/catalog_data.cpp includes, so that no
# build needs a run-time libintl (Linux, MinGW-w64, WebAssembly alike).
# CMake does it as it configures, and configures again whenever a catalog
# changes or a new po/LANG.po appears; a catalog that fails the check
# (cmake/CompileCatalogs.cmake) stops the build.
find_program(ORBISK_MSGFMT msgfmt NO_CMAKE_FIND_ROOT_PATH)
if(NOT ORBISK_MSGFMT)
  message(FATAL_ERROR "msgfmt (GNU gettext) is needed to build the catalogs: scripts/install-deps.sh build")
endif()
set(ORBISK_COMPILE_CATALOGS "${CMAKE_CURRENT_LIST_DIR}/CompileCatalogs.cmake")

function(orbisk_add_catalogs target po_dir)
  file(GLOB po_files CONFIGURE_DEPENDS "${po_dir}/*.po")
  list(SORT po_files)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${po_files} "${ORBISK_COMPILE_CATALOGS}")
  string(REPLACE ";" "|" joined "${po_files}")
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/catalogs")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DMSGFMT=${ORBISK_MSGFMT}" "-DPO_FILES=${joined}"
      "-DOUTPUT=${folder}/embedded_catalogs.inc" "-DWORK=${folder}" -P "${ORBISK_COMPILE_CATALOGS}"
    RESULT_VARIABLE failed ERROR_VARIABLE said)
  if(failed)
    message(FATAL_ERROR "The catalogs of ${po_dir} do not pass their check:\n${said}")
  endif()
  target_include_directories(${target} PRIVATE "${folder}")
endfunction()
