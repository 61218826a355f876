#!/bin/sh
# Builds the libFuzzer targets (clang, ASan+UBSan) and runs the Parcel fuzzer.
# Usage: scripts/fuzz.sh [seconds]   (default 60; 0 only builds)
set -eu
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
BUILD=${BUILD:-build-fuzz}
scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DLUMO_FUZZ=ON -DLUMO_TESTS=OFF \
  -DLUMO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target parcel_fuzzer frame_fuzzer
[ "$SECONDS_TO_RUN" -gt 0 ] || exit 0
mkdir -p "$BUILD/corpus/parcel"
exec "$BUILD/fuzz/parcel_fuzzer" -max_total_time="$SECONDS_TO_RUN" -print_final_stats=1 \
  "$BUILD/corpus/parcel"
