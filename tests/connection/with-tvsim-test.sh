#!/bin/sh
# scripts/with-tvsim.sh against this build: a run passes the program's output
# and status through, a tvsim option reaches tvsim, and the script leaves
# nothing behind. The runs select no suite, so they stay short whatever suites
# are registered. Usage: with-tvsim-test.sh SOURCE_DIR BUILD_DIR
set -u
src=$1
export BUILD=$2
export TMPDIR
TMPDIR=$(mktemp -d)
fail() { echo "FAIL: $*"; rm -rf "$TMPDIR"; exit 1; }
# Under the sanitizers the never-deleted suites are not leaks.
export LSAN_OPTIONS="print_suppressions=0:suppressions=$src/tests/support/preload/lsan.supp"

none="$TMPDIR/none.ini"
printf '[TSEnable]\n' > "$none"
out=$("$src/scripts/with-tvsim.sh" "$none" 1 2>/dev/null); status=$?
[ "$status" -eq 0 ] || fail "status $status: $out"
echo "$out" | grep -q '^\[KEMT\]\[Testend\]$' || fail "no end line: $out"
echo "$out" | grep -q '^lumoautotest exited with status 0$' || fail "no status line: $out"

out=$(TVSIM_ARGS="--without TvManager" "$src/scripts/with-tvsim.sh" "$none" 1 2>/dev/null); status=$?
[ "$status" -eq 0 ] || fail "status $status without TV: $out"
echo "$out" | grep -q 'Fail to connect to TvManager service\.' || fail "no failure text: $out"
echo "$out" | grep -q '\[KEMT\]\[Testend\]$' || fail "no end line without TV: $out"

out=$("$src/scripts/with-tvsim.sh" TestSuite_Nope 2>/dev/null); status=$?
[ "$status" -eq 1 ] || fail "unknown suite status $status"

rm -f "$none"
[ -z "$(ls -A "$TMPDIR")" ] || fail "left behind: $(ls -A "$TMPDIR")"
rm -rf "$TMPDIR"
echo PASS
