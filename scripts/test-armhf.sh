#!/bin/sh
# Cross-builds the project for 32-bit ARM (armhf) and runs its tests under
# qemu-user (cmake/armhf-linux.cmake; scripts/deps-armhf.sh installs).
# Usage: scripts/test-armhf.sh [all|ci] [build-dir]
#   all  every test, benchmarks built too (about 6 minutes on 8 cores)
#   ci   what CI runs: no benchmarks, and every test but the runs of whole
#        suites through the program, which mostly sleep their pauses and
#        take minutes under the emulator (CI_LEFT_OUT)
set -eu
cd "$(dirname "$0")/.."
MODE=${1:-all}
BUILD=${2:-build-armhf}
CI_LEFT_OUT='^(Suites|Table/SourceChange|Table/AutoTuning|Registered|ProgramRunsAll)\.'
case "$MODE" in
  all) bench=ON exclude='' ;;
  ci) bench=OFF exclude=$CI_LEFT_OUT ;;
  *) echo "usage: $0 [all|ci] [build-dir]" >&2; exit 2 ;;
esac
scripts/deps-armhf.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-linux.cmake \
  -DLUMO_BENCH=$bench >/dev/null
cmake --build "$BUILD"
[ "${LUMO_BUILD_ONLY:-}" = 1 ] && exit 0
# Most process tests wait on their children: more at once than cores.
JOBS=$(nproc)
[ "$JOBS" -ge 8 ] || JOBS=8
if [ -n "$exclude" ]; then
  ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300 -E "$exclude"
else
  ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300
fi
