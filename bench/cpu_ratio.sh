#!/bin/bash
# The processor's cost of each GFX shape call against Dear ImGui's draw list
# building the same shape, in one run on one core: the two interleaved at
# random, six repetitions each; printed are the medians of CPU time and
# ours / ImGui's.
#
#   bench/cpu_ratio.sh [gfx_bench, default build/rel/bench/gfx_bench] [core, default 3]
set -euo pipefail
bench=${1:-build/rel/bench/gfx_bench}
core=${2:-3}
[ -x "$bench" ] || { echo "cpu_ratio: no benchmark at $bench (build its target gfx_bench)" >&2; exit 1; }

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), core $core, load average $(cut -d' ' -f1-3 /proc/loadavg)"
# The benchmark's own header (machine, caches) goes to its error stream:
# shown only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() { taskset -c "$core" "$bench" --benchmark_filter='Cpu(Peer)?/' "$@" 2>"$log"; }
if ! shapes=$(run --benchmark_list_tests) || ! results=$(run --benchmark_repetitions=6 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_color=false); then
    cat "$log" >&2
    exit 1
fi
# The shapes in the benchmark's order (the runs come in a random one), then
# their medians.
awk '
    FNR == NR { if (sub(/^Cpu\//, "")) order[++shapes] = $0; next }
    # "Cpu/<shape>_median  <time> ns  <CPU time> ns ...", and the same of "CpuPeer/".
    $1 ~ /_median$/ {
        name = $1; sub(/_median$/, "", name)
        ns = $4 * ($5 == "us" ? 1000 : $5 == "ms" ? 1000000 : 1)
        side = name; sub(/\/.*/, "", side); sub(/^[^\/]*\//, "", name)
        if (side == "Cpu") ours[name] = ns; else peer[name] = ns
    }
    END {
        if (!length(ours)) { print "cpu_ratio: the benchmark printed no medians" > "/dev/stderr"; exit 1 }
        printf "%-40s %10s %10s %8s\n", "shape", "ours ns", "ImGui ns", "ratio"
        for (i = 1; i <= shapes; ++i) {
            name = order[i]
            if (name in peer) printf "%-40s %10.1f %10.1f %8.2f\n", name, ours[name], peer[name], ours[name] / peer[name]
            else printf "%-40s %10.1f %10s %8s\n", name, ours[name], "-", "-"
        }
    }' <(printf '%s\n' "$shapes") <(printf '%s\n' "$results")
