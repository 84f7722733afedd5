#!/bin/bash
# The processor's cost of each GFX shape call against Dear ImGui's draw list
# building the same shape, on one core: the two interleaved at random, six
# repetitions each, in each of `rounds` runs one after the other. Printed per
# shape: the median of CPU time of ours and of ImGui's, and ours / ImGui's,
# of one run; with more rounds, each side's lowest and middle run median and
# the middle of the runs' ratios, as the machine's other tenants slow some
# runs down by up to two and a half times.
#
#   bench/cpu_ratio.sh [gfx_bench, default build/rel/bench/gfx_bench] [core, default 3] [rounds, default 1]
set -euo pipefail
bench=${1:-build/rel/bench/gfx_bench}
core=${2:-3}
rounds=${3:-1}
[ -x "$bench" ] || { echo "cpu_ratio: no benchmark at $bench (build its target gfx_bench)" >&2; exit 1; }

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), core $core, load average $(cut -d' ' -f1-3 /proc/loadavg)"
# The benchmark's own header (machine, caches) goes to its error stream:
# shown only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() { taskset -c "$core" "$bench" --benchmark_filter='Cpu(Peer)?/' "$@" 2>"$log"; }
shapes=$(run --benchmark_list_tests) || { cat "$log" >&2; exit 1; }
results=
for ((round = 1; round <= rounds; ++round)); do
    if ! one=$(run --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_color=false); then
        cat "$log" >&2
        exit 1
    fi
    results+="round $round"$'\n'"$one"$'\n'
done
# The shapes in the benchmark's order (the runs come in a random one), then
# each run's medians.
awk -v rounds="$rounds" '
    FNR == NR { if (sub(/^Cpu\//, "")) order[++shapes] = $0; next }
    $1 == "round" { round = $2; next }
    # "Cpu/<shape>_median  <time> ns  <CPU time> ns ...", and the same of "CpuPeer/".
    $1 ~ /_median$/ {
        name = $1; sub(/_median$/, "", name)
        ns = $4 * ($5 == "us" ? 1000 : $5 == "ms" ? 1000000 : 1)
        side = name; sub(/\/.*/, "", side); sub(/^[^\/]*\//, "", name)
        if (side == "Cpu") ours[name, round] = ns; else peer[name, round] = ns
        seen[side, name] = 1
    }
    # The middle of n values (the lower middle of an even count) and the lowest.
    function middle(values, n,    i, j, t) {
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && values[j - 1] > values[j]; --j) { t = values[j]; values[j] = values[j - 1]; values[j - 1] = t }
        lowest = values[1]
        return values[int((n + 1) / 2)]
    }
    function sideOf(times, name,    r, v) {
        for (r = 1; r <= rounds; ++r) v[r] = times[name, r]
        return middle(v, rounds)
    }
    function ratioOf(name,    r, v) {
        for (r = 1; r <= rounds; ++r) v[r] = ours[name, r] / peer[name, r]
        return middle(v, rounds)
    }
    END {
        if (!length(ours)) { print "cpu_ratio: the benchmark printed no medians" > "/dev/stderr"; exit 1 }
        if (rounds == 1) printf "%-40s %10s %10s %8s\n", "shape", "ours ns", "ImGui ns", "ratio"
        else printf "%-40s %16s %16s %8s\n", "shape", "ours low/middle", "ImGui low/middle", "ratio"
        for (i = 1; i <= shapes; ++i) {
            name = order[i]
            ourMiddle = sideOf(ours, name); ourLowest = lowest
            hasPeer = ("CpuPeer", name) in seen
            if (hasPeer) { peerMiddle = sideOf(peer, name); peerLowest = lowest; ratio = ratioOf(name) }
            if (rounds == 1) {
                if (hasPeer) printf "%-40s %10.1f %10.1f %8.2f\n", name, ourMiddle, peerMiddle, ratio
                else printf "%-40s %10.1f %10s %8s\n", name, ourMiddle, "-", "-"
            } else {
                ourText = sprintf("%.0f / %.0f", ourLowest, ourMiddle)
                if (hasPeer) printf "%-40s %16s %16s %8.2f\n", name, ourText, sprintf("%.0f / %.0f", peerLowest, peerMiddle), ratio
                else printf "%-40s %16s %16s %8s\n", name, ourText, "-", "-"
            }
        }
    }' <(printf '%s\n' "$shapes") <(printf '%s' "$results")
