# The product's version, in one place: the top-level project and the
# stand-alone core build (tests/core_standalone) both read it, and the build passes it
# on to the programs and to the tests that check what the programs report.
set(ORBISK_VERSION 1.0.0.0)
