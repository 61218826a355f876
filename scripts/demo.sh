#!/bin/sh
# Main job: installs, builds and runs lumoautotest.
# Arguments are passed to the program: none (all suites), a suite name, or an
# INI configuration file and a run mode.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
scripts/deps.sh
cmake -S . -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD"
status=0
"$BUILD/lumoautotest/lumoautotest" "$@" || status=$?
echo "lumoautotest exited with status $status"
exit "$status"
