#!/bin/sh
# The binder layer's tests (core, transport, identity, stall with its churn of
# killed clients, connection) under ThreadSanitizer; fails on a report from
# any process they run, the daemons and programs they start included.
# Usage: scripts/test-tsan.sh [build-dir]
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build-tsan}
cmake -S . -B "$BUILD" -G Ninja -DLUMO_TSAN=ON -DLUMO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --target binder_core_tests binder_transport_tests identity_tests \
  stall_tests connection_tests
[ "${LUMO_BUILD_ONLY:-}" = 1 ] && exit 0
REPORTS="$(pwd)/$BUILD/tsan-reports"
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
JOBS=$(nproc)
[ "$JOBS" -ge 8 ] || JOBS=8
# Bounds on resident memory and latency mean nothing under the sanitizer's
# shadow memory and slowdown: those tests run in the other builds only.
status=0
TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 die_after_fork=0 log_path=$REPORTS/tsan" \
  ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300 \
    -E '_NOT_BUILT|HostileProbe|ClientChurn|HeldLargeFrames' || status=$?
if [ -n "$(ls "$REPORTS")" ]; then
  cat "$REPORTS"/*
  echo "ThreadSanitizer reported races (above)" >&2
  status=1
fi
exit $status
