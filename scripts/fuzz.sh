#!/bin/sh
# Builds every libFuzzer target (clang, ASan+UBSan) and runs them.
# Usage:
#   scripts/fuzz.sh [seconds] [target]  one target (default 60 s, stub_fuzzer
#                                       over all its stubs at once)
#   scripts/fuzz.sh 0                   only builds
#   scripts/fuzz.sh all SECONDS         CI: every target SECONDS seconds from its
#                                       seed corpus (fuzz/corpus/<target>), and
#                                       each stub of stub_fuzzer alone 2 seconds
#                                       from its own seeds, four to eight at
#                                       once
#   scripts/fuzz.sh stubs RUNS [JOBS]   each stub alone RUNS inputs, JOBS at once
#                                       (default 4); prints stub, inputs, seconds
# New inputs go to $BUILD/corpus/, never into the tree. A finding (crash,
# sanitizer report, leak, timeout) makes the script fail; its input is written
# to $BUILD/findings/.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-fuzz}
TARGETS="parcel_fuzzer frame_fuzzer pip_wire_fuzzer player_stub_fuzzer audio_wire_fuzzer
  picture_wire_fuzzer stub_fuzzer"
MODE=${1:-60}

# run NAME LOG SEEDS FUZZER ARGS...: one libFuzzer run from the folder of
# seeds, new inputs to $BUILD/corpus/NAME; on a finding shows the end of its log.
run() {
  name=$1 log=$2 seeds=$3
  shift 3
  mkdir -p "$BUILD/corpus/$name"
  if ! "$@" -timeout=10 -print_final_stats=1 -artifact_prefix="$BUILD/findings/$name-" \
      "$BUILD/corpus/$name" "$seeds" >"$log" 2>&1; then
    echo "fuzz: $name found something (log $log):"
    tail -n 60 "$log"
    return 1
  fi
}

# stub NAME ARGS...: stub_fuzzer on stub NAME alone, from its own seeds; prints
# a line: name, inputs it got, seconds, clean or FINDING.
stub() {
  name=$1
  shift
  start=$(date +%s)
  r=clean
  export LUMO_FUZZ_STUB="$name"
  run "$name" "$BUILD/stubs/$name.log" "fuzz/corpus/stub_fuzzer/$name" \
    "$BUILD/fuzz/stub_fuzzer" "$@" >"$BUILD/stubs/$name.finding" || r=FINDING
  n=$(sed -n "s/^stub_fuzzer: $name  *\([0-9]*\) inputs/\1/p" "$BUILD/stubs/$name.log")
  echo "$name ${n:-0} $(($(date +%s) - start)) $r"
}

# Internal: one stub of a parallel run (see below).
if [ "$MODE" = _stub ]; then
  shift
  stub "$@"
  exit 0
fi

scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DLUMO_FUZZ=ON -DLUMO_TESTS=OFF \
  -DLUMO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086
cmake --build "$BUILD" --target $TARGETS
mkdir -p "$BUILD/findings" "$BUILD/stubs"

# stubs JOBS ARGS...: every stub alone, JOBS at once; fails on a finding.
stubs() {
  jobs=$1
  shift
  LUMO_FUZZ_LIST=1 "$BUILD/fuzz/stub_fuzzer" >"$BUILD/stubs/names"
  export BUILD
  xargs -P "$jobs" -I{} scripts/fuzz.sh _stub {} "$@" <"$BUILD/stubs/names" |
    tee "$BUILD/stubs/table"
  if grep -q FINDING "$BUILD/stubs/table"; then
    cat "$BUILD"/stubs/*.finding
    return 1
  fi
}

case "$MODE" in
  all)
    SECS=${2:?seconds}
    failed=0
    for t in $TARGETS; do
      [ "$t" != stub_fuzzer ] || continue
      run "$t" "$BUILD/$t.log" "fuzz/corpus/$t" "$BUILD/fuzz/$t" -max_total_time="$SECS" ||
        failed=1
      echo "fuzz: $t $(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/$t.log") inputs"
    done
    # Four to eight at once: the step's length stays bounded on a small machine.
    jobs=$(nproc)
    [ "$jobs" -ge 4 ] || jobs=4
    [ "$jobs" -le 8 ] || jobs=8
    stubs "$jobs" -max_total_time=2 || failed=1
    exit $failed
    ;;
  stubs)
    stubs "${3:-4}" -runs="${2:?runs}"
    ;;
  *)
    [ "$MODE" -gt 0 ] || exit 0
    TARGET=${2:-stub_fuzzer}
    run "$TARGET" "$BUILD/$TARGET.log" "fuzz/corpus/$TARGET" "$BUILD/fuzz/$TARGET" \
      -max_total_time="$MODE"
    tail -n 12 "$BUILD/$TARGET.log"
    ;;
esac
