#!/bin/sh
# Installs dependencies, builds and runs the tests.
# Usage: scripts/test.sh [build-dir] [extra cmake args...]
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
[ $# -gt 0 ] && shift
scripts/deps.sh
cmake -S . -B "$BUILD" -G Ninja "$@"
cmake --build "$BUILD"
[ "${LUMO_BUILD_ONLY:-}" = 1 ] && exit 0
# The process-level suite tests mostly sleep (the suites' own pauses): run at
# least eight at once even on a small machine.
JOBS=$(nproc)
[ "$JOBS" -ge 8 ] || JOBS=8
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300
