# nlohmann's JSON library (header only, Debian's nlohmann-json3-dev), which
# reads the saved wheels' file in the core and the page's requests. Its
# headers hold nothing of one machine, so a build for another (Windows,
# aarch64, WebAssembly) takes them from this one, through a folder that
# holds nothing else, so that this machine's C library stays out of it.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()
set(orbisk_json_missing "nlohmann's JSON library is missing: install Debian's nlohmann-json3-dev (scripts/install-deps.sh does)")
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3.2 QUIET)
  if(NOT nlohmann_json_FOUND)
    message(FATAL_ERROR "${orbisk_json_missing}")
  endif()
  return()
endif()
find_path(nlohmann_json_host nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH
  NO_DEFAULT_PATH)
if(NOT nlohmann_json_host)
  message(FATAL_ERROR "${orbisk_json_missing}")
endif()
set(orbisk_json_headers "${CMAKE_BINARY_DIR}/json-headers")
file(MAKE_DIRECTORY "${orbisk_json_headers}")
file(CREATE_LINK "${nlohmann_json_host}/nlohmann" "${orbisk_json_headers}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${orbisk_json_headers}")
