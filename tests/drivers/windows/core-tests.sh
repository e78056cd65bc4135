#!/usr/bin/env bash
# The core's tests, cross-built, under Wine.
# Usage: tests/drivers/windows/core-tests.sh BUILD_FOLDER
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
need_build
wine_session core-tests
(cd "$core" && LC_ALL=C "$wine" ./core_tests.exe --gtest_brief=1) || fail "the core's tests fail on Windows"
finish "the core's tests pass on Windows"
