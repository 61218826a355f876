#!/bin/sh
# Builds the transport benchmark in release and runs it N times in a row
# (default 5), then prints per measure the spread of the medians over the
# runs: layer/fair unpinned and pinned, layer/zero pinned.
#   scripts/bench-transport.sh [runs] [benchmark filter]
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
filter=${2:-.}
build=${LUMO_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target binder_transport_bench >/dev/null
out="$build/transport-runs"
rm -rf "$out"
mkdir -p "$out"
i=1
while [ "$i" -le "$runs" ]; do
    echo "run $i of $runs (load: $(cut -d' ' -f1-3 /proc/loadavg))"
    "$build/bench/binder/binder_transport_bench" --benchmark_filter="$filter" \
        >"$out/run$i.txt" 2>&1
    i=$((i + 1))
done
# Summary rows: "name | layer fair zero l/f [q] l/z [q] | same pinned |".
for f in "$out"/run*.txt; do
    sed -n '/^measure /,$p' "$f" | tail -n +2
done | awk -F'|' '
function ratio(part, which,   t, n) {
    n = split(part, t, " ")
    # layer fair zero l/f [q] l/z [q]; "-" where a side is missing
    if (which == "lf") return t[4]
    return t[6]
}
function keep(key, v) {
    if (v == "-" || v == "") return
    v += 0
    if (!(key in lo) || v < lo[key]) lo[key] = v
    if (!(key in hi) || v > hi[key]) hi[key] = v
}
{
    name = $1; gsub(/ +$/, "", name)
    if (!(name in seen)) { seen[name] = 1; order[++n] = name }
    keep(name SUBSEP "u", ratio($2, "lf"))
    keep(name SUBSEP "p", ratio($3, "lf"))
    keep(name SUBSEP "z", ratio($3, "lz"))
}
function span(key) {
    if (!(key in lo)) return "-"
    return sprintf("%.2f-%.2f", lo[key], hi[key])
}
END {
    printf "%-22s %-12s %-12s %-12s\n", "measure", "layer/fair", "layer/fair", "layer/zero"
    printf "%-22s %-12s %-12s %-12s\n", "", "unpinned", "pinned", "pinned"
    for (i = 1; i <= n; i++) {
        m = order[i]
        printf "%-22s %-12s %-12s %-12s\n", m, span(m SUBSEP "u"), span(m SUBSEP "p"), span(m SUBSEP "z")
    }
}'
echo "outputs: $out"
