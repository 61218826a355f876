#!/bin/sh
# Main job: installs what the build needs, builds lumoautotest, tvsim and the
# service manager, and runs lumoautotest against tvsim with the demo
# configuration (demo/demo.ini, mode 1; criteria demo/criteria.ini).
# Arguments replace the demo's: any lumoautotest command line (a suite name,
# or an INI file and a mode). See scripts/with-tvsim.sh.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
export BUILD
scripts/deps.sh
cmake -S . -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD" --target servicemanager tvsim lumoautotest
exec scripts/with-tvsim.sh "$@"
