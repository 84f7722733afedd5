#!/usr/bin/env bash
# The app's command line as a person meets it: help, bad arguments, a run
# without a display, and a headless run writing its screenshot and capture.
# Usage: cli_test.sh CALCULATOR_EXE ASSETS_DIR
set -uo pipefail
app=$1
assets=$2
work=$(mktemp -d /tmp/cli_test.XXXXXX)
echo "cli test files in $work"
failures=0

# expect_run NAME EXPECTED_EXIT EXPECTED_TEXT ARGS...: runs the app, checks its exit code and output.
expect_run() {
  local name=$1 expected_exit=$2 expected_text=$3
  shift 3
  "$@" >"$work/$name.out" 2>&1
  local exit_code=$?
  if [ "$exit_code" -ne "$expected_exit" ] || ! grep -qF -- "$expected_text" "$work/$name.out"; then
    echo "FAIL $name: exit $exit_code (wanted $expected_exit), output lacks '$expected_text':"
    cat "$work/$name.out"
    failures=$((failures + 1))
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
  echo "FAIL headless_outputs: $work/shot.png is not a 540x960 picture"
  failures=$((failures + 1))
fi
if ! grep -q '"kind"' "$work/frame.json"; then
  echo "FAIL headless_outputs: $work/frame.json records no draws"
  failures=$((failures + 1))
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

[ "$failures" -eq 0 ] && echo PASS || { echo "$failures failed"; exit 1; }
