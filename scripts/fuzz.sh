#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build/fuzz, seeds each corpus from the
# assets and test fixtures, and runs every target (or those named) for
# SECONDS each, JOBS at a time. Corpora grow across runs in build/fuzz/corpus;
# every run's count is appended to build/fuzz/runs.tsv; crashes are kept in
# build/fuzz/crashes and make the script fail.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]   (JOBS=n to change parallelism)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
build=$root/build/fuzz
jobs=${JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
all_targets=(scene_file shader_file batched_shader events_file options number_text png audio_clip)
targets=("${@:-${all_targets[@]}}")

CC=clang CXX=clang++ BUILD_DIR=$build "$root/scripts/setup.sh" -DBUILD_FUZZERS=ON -DBUILD_TESTS=OFF \
  -DBUILD_BENCHMARKS=OFF -DWARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

fixtures=$root/tests/platform/fixtures
# seed TARGET FILE...: copies the files into the target's corpus.
seed() {
  local corpus=$build/corpus/$1
  shift
  mkdir -p "$corpus"
  for file in "$@"; do [ -f "$file" ] && cp -n "$file" "$corpus/" || true; done
}
# seed_text TARGET NAME TEXT: a seed written here.
seed_text() {
  mkdir -p "$build/corpus/$1"
  [ -f "$build/corpus/$1/$2" ] || printf '%b' "$3" >"$build/corpus/$1/$2"
}
seed scene_file "$root"/assets/Scenes/*.json "$fixtures"/scenes/Scenes/*.json
seed shader_file $(find "$root/assets" "$fixtures/render" -name '*.glsl')
seed batched_shader $(find "$root/assets" "$fixtures/render" -name '*.glsl')
seed events_file "$root"/docs/*.events
seed_text events_file comments '# a comment\n0.5 down 10 20 # and one after\n\n1 up 10.5 -2\n'
seed_text options run '--headless\n--size\n540x960\n--seconds=2.5\n--fps\n30\n--scene\nGame Scene'
seed_text options outputs '--screenshot\nshot.png\n--capture=frame.json\n--events\nfile\n--assets\ndir\n--help'
for number in 12.5 -0.0001 1E+07 -1.234568E+08 .5 12. Infinity -Infinity NaN 1e400 3.4028235E+38; do
  seed_text number_text "$number" "$number"
done
# Small pictures only: large seeds slow every run down.
seed png $(find "$root/assets" "$fixtures/render" -name '*.png' -size -64k)
seed audio_clip "$fixtures"/Audio/*.ogg

# The same include again and again: what a shader file could expand to.
seed_text shader_file repeated_include "#vertex\n$(printf '#include Gfx/Shader/LayeredLines\\n%.0s' $(seq 64))#fragment\n"

# Each target's longest input: above the cap its loader puts on a file (the
# constant named), so that inputs reach every bound (libFuzzer's default,
# 4096 bytes, is below them all). The options are one command line (ARG_MAX);
# number text is the calculator's display, a few dozen characters.
slack=4096
declare -A max_len=(
  [scene_file]=$(( (4 << 20) + slack ))     # kMaxSceneFileBytes
  [shader_file]=$(( (1 << 20) + slack ))    # kMaxShaderFileBytes; the expanded source stops at 256 KB
  [batched_shader]=$(( (1 << 20) + slack )) # shader files too
  [events_file]=$(( (4 << 20) + slack ))    # kMaxEventScriptBytes
  [options]=$(( (2 << 20) + slack ))
  [number_text]=$(( 64 << 10 ))
  [png]=$(( (80 << 20) + slack ))           # kMaxPngBytes
  [audio_clip]=$(( (16 << 20) + slack ))    # kMaxClipFileBytes
)
# A dictionary per format: keys, directives, chunk names (fuzz/dict).
declare -A dictionary=(
  [scene_file]=json [shader_file]=shader [batched_shader]=shader [events_file]=events [options]=options
  [number_text]=number [png]=png [audio_clip]=ogg
)

mkdir -p "$build/crashes" "$build/logs"
run_one() {
  local target=$1 log=$build/logs/$1.log
  local status=0
  ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_$target" "$build/corpus/$target" -max_total_time="$seconds" \
    -max_len="${max_len[$target]}" -dict="$root/fuzz/dict/${dictionary[$target]}.dict" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" \
    >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$target" "$seconds" "${runs:-0}" "$status" >>"$build/runs.tsv"
  if [ "$status" -ne 0 ]; then
    echo "FAIL $target (exit $status): see $log"
    return 1
  fi
  echo "ok   $target: ${runs:-0} runs in ${seconds} s"
}

failures=0
pids=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || failures=$((failures + 1))
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failures=$((failures + 1)); done

# Clean runs so far, per target (the lines of runs that found nothing).
awk -F'\t' '$5 == 0 { runs[$2] += $4 } END { for (t in runs) printf "  %-12s %d clean runs in all\n", t, runs[t] }' \
  "$build/runs.tsv" | sort
[ "$failures" -eq 0 ] || { echo "$failures fuzz target(s) failed"; exit 1; }
