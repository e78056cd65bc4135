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
# Off for a program that fetches a catalog only for a reader of its
# language (orbisk/catalog.h AddCatalog): the catalogs are checked and
# compiled to .mo files in <build>/.../catalogs, the core holds none.
option(ORBISK_BUILT_IN_CATALOGS "The catalogs of po/ built into the core" ON)

# Checks the catalogs `po_files` and writes them to `output` for the core
# (cmake/CompileCatalogs.cmake), their .mo files beside it; configures again
# when one changes. EMBED OFF: `output` holds none of them.
function(orbisk_compile_catalogs output po_files)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EMBED" "")
  if(NOT DEFINED arg_EMBED)
    set(arg_EMBED ON)
  endif()
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CompileCatalogs.cmake")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${po_files} "${script}")
  string(REPLACE ";" "|" joined "${po_files}")
  get_filename_component(folder "${output}" DIRECTORY)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DMSGFMT=${ORBISK_MSGFMT}" "-DPO_FILES=${joined}" "-DOUTPUT=${output}"
      "-DWORK=${folder}" "-DEMBED=${arg_EMBED}" -P "${script}"
    RESULT_VARIABLE failed ERROR_VARIABLE said)
  if(failed)
    message(FATAL_ERROR "The catalogs ${po_files} do not pass their check:\n${said}")
  endif()
endfunction()

# The catalogs of `po_dir` built into `target`.
function(orbisk_add_catalogs target po_dir)
  file(GLOB po_files CONFIGURE_DEPENDS "${po_dir}/*.po")
  list(SORT po_files)
  orbisk_compile_catalogs("${CMAKE_CURRENT_BINARY_DIR}/catalogs/embedded_catalogs.inc" "${po_files}"
    EMBED ${ORBISK_BUILT_IN_CATALOGS})
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/catalogs")
endfunction()

# A test's catalog `po` (tests/catalogs/NAME.po), for `target` to include
# as NAME_catalog.inc.
function(orbisk_add_catalog_fixture target po)
  get_filename_component(name "${po}" NAME_WE)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/catalog_fixtures")
  orbisk_compile_catalogs("${folder}/${name}_catalog.inc" "${po}")
  target_include_directories(${target} PRIVATE "${folder}")
endfunction()

# The texts of the forms of `target` (Qt Designer .ui files) in each
# catalog of `po_dir`, as Qt .qm files built into it as resources:
# :/catalogs/LANG.qm (cmake/CompileFormCatalog.cmake). Made as CMake
# configures, as the core's are, and again when a catalog changes; each
# catalog's check is the core's (orbisk_add_catalogs).
function(orbisk_add_form_catalogs target po_dir)
  file(GLOB po_files CONFIGURE_DEPENDS "${po_dir}/*.po")
  list(SORT po_files)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/form_catalogs")
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CompileFormCatalog.cmake")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${po_files} "${script}")
  file(MAKE_DIRECTORY "${folder}")
  set(qm_files "")
  foreach(po IN LISTS po_files)
    get_filename_component(language "${po}" NAME_WE)
    set(qm "${folder}/${language}.qm")
    execute_process(
      COMMAND "${CMAKE_COMMAND}" "-DMSGFMT=${ORBISK_MSGFMT}" "-DPO=${po}" "-DOUTPUT=${qm}.new" -P "${script}"
      RESULT_VARIABLE failed ERROR_VARIABLE said)
    if(failed)
      message(FATAL_ERROR "${said}")
    endif()
    if(NOT EXISTS "${qm}.new")
      continue()  # a catalog without the forms' texts
    endif()
    # Written only when it changes, so that an unchanged catalog builds nothing.
    file(COPY_FILE "${qm}.new" "${qm}" ONLY_IF_DIFFERENT)
    file(REMOVE "${qm}.new")
    list(APPEND qm_files "${qm}")
  endforeach()
  if(qm_files)
    qt_add_resources(${target} form_catalogs PREFIX /catalogs BASE "${folder}" FILES ${qm_files})
  endif()
endfunction()

# The desktop entry `desktop` and the AppStream metainfo `metainfo` (as
# configure_file wrote them) written to `desktop_out` and `metainfo_out` with
# the translations of every catalog of `po_dir` (msgfmt --desktop, --xml):
# Name[de]=, <summary xml:lang="de">. Made as CMake configures.
function(orbisk_translate_desktop_files po_dir desktop desktop_out metainfo metainfo_out)
  file(GLOB po_files CONFIGURE_DEPENDS "${po_dir}/*.po")
  list(SORT po_files)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${po_files})
  # msgfmt reads the languages from a LINGUAS file beside the catalogs.
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/desktop_catalogs")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  set(languages "")
  foreach(po IN LISTS po_files)
    get_filename_component(language "${po}" NAME_WE)
    file(COPY_FILE "${po}" "${folder}/${language}.po")
    string(APPEND languages "${language}\n")
  endforeach()
  file(WRITE "${folder}/LINGUAS" "${languages}")
  foreach(kind desktop xml)
    if(kind STREQUAL "desktop")
      set(in "${desktop}")
      set(out "${desktop_out}")
    else()
      set(in "${metainfo}")
      set(out "${metainfo_out}")
    endif()
    execute_process(COMMAND "${ORBISK_MSGFMT}" --${kind} "--template=${in}" -d "${folder}" -o "${out}.new"
      RESULT_VARIABLE failed ERROR_VARIABLE said)
    if(failed)
      message(FATAL_ERROR "${in}: msgfmt --${kind} failed:\n${said}")
    endif()
    file(COPY_FILE "${out}.new" "${out}" ONLY_IF_DIFFERENT)
    file(REMOVE "${out}.new")
  endforeach()
endfunction()
