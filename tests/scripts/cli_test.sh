#!/usr/bin/env bash
# The app's command line as a person meets it: help, bad arguments, a run
# without a display, and a headless run writing its screenshot and capture.
# Usage: cli_test.sh CALCULATOR_EXE ASSETS_DIR
set -uo pipefail
app=$1
assets=$2
source "$(dirname "$0")/script_test.bash"
start_work cli_test

# expect_run NAME EXPECTED_EXIT EXPECTED_TEXT ARGS...: runs the app, checks its exit code and output.
expect_run() {
  local name=$1 expected_exit=$2 expected_text=$3
  shift 3
  "$@" >"$work/$name.out" 2>&1
  local exit_code=$?
  if [ "$exit_code" -ne "$expected_exit" ] || ! grep -qF -- "$expected_text" "$work/$name.out"; then
    fail "$name: exit $exit_code (wanted $expected_exit), output lacks '$expected_text':" "$work/$name.out"
  else
    echo "ok   $name"
  fi
}

printf '0.1 down 100 100\n0.2 tap 100 100\n' >"$work/bad_events.txt"
expect_run help 0 "--screenshot F.png" "$app" --help
expect_run unknown_option 2 "unknown option '--fullscreen'" "$app" --fullscreen
expect_run bad_size 2 "--size: expected WIDTHxHEIGHT" "$app" --headless --size big
expect_run usage_after_error 2 "Usage:" "$app" --fps 0
expect_run unknown_scene 2 "unknown scene 'Nowhere'" "$app" --headless --assets "$assets" --scene Nowhere
expect_run missing_events 2 "--events: $work/none.txt: cannot read the file: no such file or directory" "$app" --headless --events "$work/none.txt"
expect_run bad_events 2 "bad_events.txt:2: expected 'TIME down|move|up X Y'" \
  "$app" --headless --events "$work/bad_events.txt"
mkdir -p "$work/events_folder"
expect_run events_folder 2 "--events: $work/events_folder: is a folder, not a file" \
  "$app" --headless --events "$work/events_folder"
printf '0.1 down 100 100\n0.2 up 100 100\n0.99 down 100 100\n2 up 100 100\n' >"$work/late_events.txt"
expect_run late_events 0 "2 of 4 events in '$work/late_events.txt' come after the run ends (--seconds 1)" \
  "$app" --headless --assets "$assets" --scene "Game Scene" --size 90x160 --events "$work/late_events.txt"
expect_run bad_assets 2 "--assets: '$work/none' is not a folder" "$app" --headless --assets "$work/none"
expect_run no_display 1 "there is no display" env -u DISPLAY -u WAYLAND_DISPLAY "$app" --assets "$assets"
expect_run unreachable_display 1 "there is no display" \
  env -u WAYLAND_DISPLAY DISPLAY=:987 "$app" --assets "$assets"
expect_run offscreen_driver 1 "fell back to the 'offscreen' video driver" \
  env DISPLAY=:987 SDL_VIDEODRIVER=offscreen "$app" --assets "$assets"
expect_run no_display_advice 1 "$app --headless --seconds 3 --screenshot shot.png" \
  env -u DISPLAY -u WAYLAND_DISPLAY "$app" --assets "$assets"

expect_run headless_outputs 0 "screenshot written to $work/shot.png" "$app" --headless --assets "$assets" \
  --scene "Game Scene" --size 540x960 --seconds 0.25 --screenshot "$work/shot.png" --capture "$work/frame.json"
if [ "$(identify -format '%wx%h' "$work/shot.png" 2>/dev/null)" != "540x960" ]; then
  fail "headless_outputs: $work/shot.png is not a 540x960 picture"
fi
if ! grep -q '"kind"' "$work/frame.json"; then
  fail "headless_outputs: $work/frame.json records no draws"
fi

expect_run seconds_out_of_range 2 "--seconds: expected a positive number up to 86400, got '1e300'" \
  "$app" --headless --seconds 1e300

# A headless run whose start scene, or a later one, fails to load has failed.
broken=$work/broken_assets
mkdir -p "$broken/Scenes"
for area in "$assets"/*; do [ "$(basename "$area")" = Scenes ] || ln -s "$area" "$broken/"; done
printf '{"scenes": [{"name": "Intro Scene", "file": "Intro.json"}, {"name": "Game Scene", "file": "Game.json"}]}' \
  >"$broken/Scenes/SceneList.json"
# No music: the intro asks for the next scene at its first repaint.
printf '{"name": "Intro Scene", "objects": [{"name": "Intro", "type": "INTRO"}]}' >"$broken/Scenes/Intro.json"
printf '{"name": "Game Scene", "objects": [1e400]}' >"$broken/Scenes/Game.json"
expect_run broken_start_scene 1 "Game.json: malformed JSON" \
  "$app" --headless --assets "$broken" --scene "Game Scene" --size 90x160
expect_run broken_later_scene 1 "scene 'Game Scene' was not loaded; staying in 'Intro Scene'" \
  "$app" --headless --assets "$broken" --size 90x160 --seconds 0.1

# Faults made on purpose, each with its small fixture: the exit code, the
# message, nothing reported written that was not, no file left behind where
# it should not be, and the run's peak memory (RSS, not address space: the
# software GL driver reserves gigabytes it never touches).
max_rss_kb=$((512 * 1024))
# AddressSanitizer keeps freed memory in quarantine and adds shadow memory and
# redzones: its builds get twice the bound. (grep reads all of ldd's list:
# with -q it would stop at the match, and under pipefail ldd's broken pipe
# would fail the test of the condition.)
if ldd "$app" 2>/dev/null | grep libasan >/dev/null; then max_rss_kb=$((2 * max_rss_kb)); fi
# expect_fault NAME EXPECTED_EXIT EXPECTED_TEXT ARGS...: expect_run, plus the bounds above.
expect_fault() {
  local name=$1 expected_exit=$2 expected_text=$3
  shift 3
  expect_run "$name" "$expected_exit" "$expected_text" /usr/bin/time -q -f %M -o "$work/$name.rss" "$@"
  local rss
  rss=$(tail -1 "$work/$name.rss")
  if [ "$rss" -gt "$max_rss_kb" ]; then
    fail "$name: peak RSS $rss KB, over $max_rss_kb KB"
  fi
  if grep -qE "written to|X Error" "$work/$name.out" && [ "$expected_exit" -ne 0 ]; then
    fail "$name: a failed run reports an output written, or a raw library error:" "$work/$name.out"
  fi
}
# expect_files NAME DIR FILE...: DIR holds exactly FILE... (no temporary file left).
expect_files() {
  local name=$1 dir=$2
  shift 2
  local found wanted
  found=$(ls -A "$dir" | sort | tr '\n' ' ')
  wanted=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  if [ "$found" != "$wanted" ]; then
    fail "$name: $dir holds '$found', wanted '$wanted'"
  fi
}
run=("$app" --headless --assets "$assets" --scene "Game Scene" --size 90x160 --seconds 0.1)

outputs=$work/outputs
mkdir -p "$outputs"
ln -s /dev/full "$outputs/full.png"
expect_fault screenshot_full_disk 1 "--screenshot: cannot write '$outputs/full.png': no space left on device" \
  "${run[@]}" --screenshot "$outputs/full.png"
expect_fault capture_full_disk 1 "--capture: cannot write '/dev/full': no space left on device" \
  "${run[@]}" --capture /dev/full
expect_fault outputs_written 0 "frame capture written to $outputs/frame.json" \
  "${run[@]}" --screenshot "$outputs/shot.png" --capture "$outputs/frame.json"
cp "$outputs/shot.png" "$work/good_shot.png"
cp "$outputs/frame.json" "$work/good_frame.json"
# A disk that fills up mid-write: the size limit stops the picture a few KB
# in (ignoring SIGXFSZ turns the signal into the write's EFBIG error).
expect_fault screenshot_disk_fills 1 "--screenshot: cannot write '$outputs/shot.png': file too large" \
  bash -c 'ulimit -f 2; trap "" XFSZ; exec "$@"' limited "${run[@]}" --size 540x960 --screenshot "$outputs/shot.png"
expect_fault capture_into_missing_folder 1 "--capture: cannot write '$outputs/none/frame.json': no such file or directory" \
  "${run[@]}" --capture "$outputs/none/frame.json"
cmp -s "$outputs/shot.png" "$work/good_shot.png" || fail "a failed write changed shot.png"
cmp -s "$outputs/frame.json" "$work/good_frame.json" || fail "frame.json changed"
expect_files outputs_left "$outputs" full.png shot.png frame.json

# Events from another program: a pipe, standard input and a FIFO fed by a
# writer, each read as a stream (the late-event count shows all were read).
events='0.05 down 10 10\n0.06 up 10 10\n5 down 10 10\n'
expect_fault events_from_pipe 0 "1 of 3 events in '/dev/fd/" "${run[@]}" --events <(printf "$events")
expect_fault events_from_stdin 0 "1 of 3 events in standard input" "${run[@]}" --events - < <(printf "$events")
mkfifo "$work/events.fifo"
(printf "$events" >"$work/events.fifo") &
expect_fault events_from_fifo 0 "1 of 3 events in '$work/events.fifo'" "${run[@]}" --events "$work/events.fifo"
wait
expect_fault bad_line_on_stdin 2 "--events: standard input:2: expected 'TIME down|move|up X Y'" \
  "${run[@]}" --events - < <(printf '0 down 1 1\n0.1 tap 1 1\n')
expect_fault events_stream_over_cap 2 "--events: /dev/fd/" \
  "${run[@]}" --events <(head -c 20000000 /dev/zero | tr '\0' '#')
grep -q "the input has more than the 4194304 bytes allowed" "$work/events_stream_over_cap.out" ||
  fail "events_stream_over_cap: the message lacks the cap"

# Assets with one file replaced: the real ones linked, the fault written here.
# faulty_assets DIR FILE TEXT: DIR/FILE is TEXT, every other asset a link.
faulty_assets() {
  local dir=$1 file=$2 text=$3
  mkdir -p "$dir"
  cp -rs "$assets/." "$dir/"
  rm -f "$dir/$file"
  printf '%s' "$text" >"$dir/$file"
}
# 10,000 includes of the same file after the circle shader's own vertex line.
amplified=$(awk '{ print } /^#vertex/ { for (i = 0; i < 10000; i++) print "#include Gfx/Shader/LayeredLines" }' \
  "$assets/Gfx/Shader/CircleShader.glsl")
faulty_assets "$work/amplifying" Gfx/Shader/CircleShader.glsl "$amplified"
amplified_line=$(( $(grep -n '^#vertex' "$assets/Gfx/Shader/CircleShader.glsl" | cut -d: -f1) + 2 ))
expect_fault amplifying_shader 0 \
  "CircleShader.glsl:$amplified_line: #include Gfx/Shader/LayeredLines: already included in this stage" \
  "$app" --headless --assets "$work/amplifying" --scene "Intro Scene" --size 90x160 --seconds 0.1

loud=$(sed 's/"volume": 1/"volume": 1e30/' "$assets/Scenes/Intro.json")
faulty_assets "$work/loud" Scenes/Intro.json "$loud"
expect_fault volume_out_of_range 1 "'audio': 'volume': expected a value from 0 to 1, got 1e+30" \
  "$app" --headless --assets "$work/loud" --scene "Intro Scene" --size 90x160 --seconds 0.1
twice='{"scenes": [{"name": "Intro Scene", "file": "Intro.json"}, {"name": "Intro Scene", "file": "Game.json"}]}'
faulty_assets "$work/twice" Scenes/SceneList.json "$twice"
expect_fault scene_listed_twice 1 "scene 1: \"name\": 'Intro Scene' is listed twice" \
  "$app" --headless --assets "$work/twice" --size 90x160 --seconds 0.1

# Four plain 4096 x 4096 pictures, 75 KB files of 64 MB each once decoded:
# together more than a run may hold, and without that bound over 600 MB.
plain=$(sed 's|"TolvanLogoTexture": "Intro/Texture/PulseLogoTexture"|"TolvanLogoTexture": "Intro/Texture/Plain1Texture", "BraskLogoTexture": "Intro/Texture/Plain2Texture", "EagleTexture": "Intro/Texture/Plain3Texture", "LineTexture": "Intro/Texture/Plain4Texture"|' \
  "$assets/Scenes/Intro.json")
faulty_assets "$work/pictures" Scenes/Intro.json "$plain"
for n in 1 2 3 4; do convert -size 4096x4096 xc:red "PNG32:$work/pictures/Intro/Texture/Plain${n}Texture.png"; done
expect_fault many_large_pictures 1 "4096x4096 texels would bring the pictures loaded to 33554432 texels, more than the 16777216 a run may hold" \
  "$app" --headless --assets "$work/pictures" --scene "Intro Scene" --size 90x160 --seconds 0.1

# Two objects playing clips of minutes each (silence, 2 MB a clip):
# together more samples than a run may hold. The second is refused and its
# source stays silent, as for any clip that cannot be loaded.
two_clips='{"name": "Intro Scene", "objects": [
  {"name": "First", "type": "INTRO", "audio": {"clip": "Intro/Audio/Quiet1"}},
  {"name": "Second", "type": "INTRO", "audio": {"clip": "Intro/Audio/Quiet2"}}]}'
faulty_assets "$work/clips" Scenes/Intro.json "$two_clips"
sox -n -r 48000 -c 2 "$work/clips/Intro/Audio/Quiet1.ogg" trim 0 160
cp "$work/clips/Intro/Audio/Quiet1.ogg" "$work/clips/Intro/Audio/Quiet2.ogg"
expect_fault clips_over_budget 0 "would bring the clips loaded to 30720000, more than the 28800000 a run may hold" \
  "$app" --headless --assets "$work/clips" --scene "Intro Scene" --size 90x160 --seconds 0.1

# A huge texture name is echoed shortened, the path it was looked for too.
long_name=$(head -c 100000 /dev/zero | tr '\0' 'T')
huge=$(sed "s|\"Intro/Texture/PulseLogoTexture\"|\"Intro/Texture/$long_name\"|" "$assets/Scenes/Intro.json")
faulty_assets "$work/long_name" Scenes/Intro.json "$huge"
expect_fault long_texture_name 1 "(looked for " \
  "$app" --headless --assets "$work/long_name" --scene "Intro Scene" --size 90x160 --seconds 0.1
longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' "$work/long_texture_name.out")
[ "$longest" -lt 1000 ] || fail "long_texture_name: a $longest-character line"

finish
