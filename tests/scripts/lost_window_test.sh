#!/usr/bin/env bash
# A window lost while the app runs: destroyed from outside, and the display
# itself gone. Either ends the run with one line of the app's own and exit 1,
# never with the X library's raw report of a failed request.
# Usage: lost_window_test.sh CALCULATOR_EXE ASSETS_DIR
set -uo pipefail
app=$1
assets=$2
source "$(dirname "$0")/script_test.bash"
start_work lost_window_test
require_tools Xvfb xdotool

xvfb_pid=
# Starts a virtual display of its own (a free number, as Xvfb picks it).
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$work/display")
}

# lose NAME EXPECTED_TEXT HOW: runs the app in a window, waits for it to show,
# loses it by HOW (a command), then checks the exit code and the message.
lose() {
  local name=$1 expected_text=$2 how=$3
  start_display
  "$app" --assets "$assets" --seconds 30 >"$work/$name.out" 2>&1 &
  local app_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --name "Pulse Calculator" | head -1)
  sleep 0.5  # a few frames drawn into it
  $how "$window"
  local exit_code=0
  wait "$app_pid" || exit_code=$?
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  if [ -z "$window" ] || [ "$exit_code" -ne 1 ] || ! grep -qF -- "error: $expected_text" "$work/$name.out" ||
    grep -q "X Error\|XIO" "$work/$name.out"; then
    fail "$name: exit $exit_code (wanted 1), output lacks 'error: $expected_text' or has Xlib's text:" "$work/$name.out"
  else
    echo "ok   $name"
  fi
}

destroy_window() { xdotool windowclose "$1"; }
stop_display() { kill "$xvfb_pid"; }
lose window_destroyed "the window was closed or destroyed from outside the app" destroy_window
lose display_gone "the connection to the display was lost" stop_display

finish
