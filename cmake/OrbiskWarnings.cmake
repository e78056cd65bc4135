# Every target of the project compiles with the same warning set.
add_library(orbisk_warnings INTERFACE)
target_compile_options(orbisk_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast)
