#!/bin/sh
# Builds every libFuzzer target (clang, ASan+UBSan) and runs one of them.
# Usage: scripts/fuzz.sh [seconds] [target]   (default 60 s, parcel_fuzzer;
# 0 seconds only builds). Targets: parcel_fuzzer frame_fuzzer pip_wire_fuzzer
# player_stub_fuzzer audio_wire_fuzzer picture_wire_fuzzer.
set -eu
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
TARGET=${2:-parcel_fuzzer}
BUILD=${BUILD:-build-fuzz}
scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DLUMO_FUZZ=ON -DLUMO_TESTS=OFF \
  -DLUMO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target parcel_fuzzer frame_fuzzer pip_wire_fuzzer \
  player_stub_fuzzer audio_wire_fuzzer picture_wire_fuzzer
[ "$SECONDS_TO_RUN" -gt 0 ] || exit 0
mkdir -p "$BUILD/corpus/$TARGET"
exec "$BUILD/fuzz/$TARGET" -max_total_time="$SECONDS_TO_RUN" -print_final_stats=1 \
  "$BUILD/corpus/$TARGET"
