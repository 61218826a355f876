#!/bin/sh
# Main job: installs, builds and runs lumoautotest.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
scripts/deps.sh
cmake -S . -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD"
if [ -x "$BUILD/lumoautotest/lumoautotest" ]; then
  exec "$BUILD/lumoautotest/lumoautotest" "$@"
fi
echo "lumoautotest is not built yet"
