#!/bin/sh
# Runs one lumoautotest command line against tvsim: starts a private service
# manager and tvsim, runs the program (its output on this terminal), stops
# both and exits with the program's status. Needs a build (BUILD, default
# build); scripts/demo.sh installs and builds first.
#   scripts/with-tvsim.sh                       the demo: demo/demo.ini, mode 1
#   scripts/with-tvsim.sh TestSuite_TV_LUMO     any lumoautotest arguments
# TVSIM_ARGS adds tvsim options (e.g. "--without TvManager"); the performance
# suite's criteria file is LUMO_CRITERIA_FILE (default demo/criteria.ini). A
# cross build's programs run through its emulator ($BUILD/run-prefix).
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
for bin in platform/servicemanager/servicemanager tvsim/tvsim lumoautotest/lumoautotest; do
  if [ ! -x "$BUILD/$bin" ]; then
    echo "with-tvsim: $BUILD/$bin is missing; run scripts/demo.sh or build first" >&2
    exit 2
  fi
done

run=""
[ ! -f "$BUILD/run-prefix" ] || run=$(cat "$BUILD/run-prefix")

dir=$(mktemp -d "${TMPDIR:-/tmp}/lumo-tvsim.XXXXXX")
export LUMO_BINDER_DIR="$dir"
export LUMO_CRITERIA_FILE="${LUMO_CRITERIA_FILE:-$PWD/demo/criteria.ini}"
sm_pid=""
sim_pid=""
stop() {
  for pid in $sim_pid $sm_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

# Waits up to 10 s for a condition, while the process $1 lives.
wait_for() {
  pid=$1
  shift
  tries=0
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || return 1
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || return 1
    sleep 0.1
  done
}

# shellcheck disable=SC2086  # the emulator's words
$run "$BUILD/platform/servicemanager/servicemanager" >"$dir/servicemanager.log" 2>&1 &
sm_pid=$!
wait_for "$sm_pid" test -S "$dir/servicemanager.sock" || { echo "with-tvsim: no service manager" >&2; exit 1; }
# shellcheck disable=SC2086  # options are words
$run "$BUILD/tvsim/tvsim" ${TVSIM_ARGS:-} >"$dir/tvsim.log" 2>&1 &
sim_pid=$!
wait_for "$sim_pid" grep -qs "^tvsim: ready" "$dir/tvsim.log" || {
  echo "with-tvsim: tvsim did not start:" >&2
  cat "$dir/tvsim.log" >&2
  exit 1
}

[ $# -gt 0 ] || set -- demo/demo.ini 1
echo "lumoautotest $* (against tvsim)"
status=0
# shellcheck disable=SC2086
$run "$BUILD/lumoautotest/lumoautotest" "$@" || status=$?
echo "lumoautotest exited with status $status"
exit "$status"
