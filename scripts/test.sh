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
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300
