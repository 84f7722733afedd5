#!/usr/bin/env bash
# Copying the display in the real window on a virtual display: types 4 2 and
# presses Ctrl+C, then types . 5 and holds the mouse on the display; each
# time the X clipboard must hold the display's text, and the hold must enter
# no key. Key and display places come from a headless run's capture.
# Usage: clipboard_test.sh CALCULATOR_EXE ASSETS_DIR
set -euo pipefail
app=$1
assets=$2
screen_size=1080x1920
window_seconds=30
source "$(dirname "$0")/script_test.bash"
start_work clipboard_test
require_tools xvfb-run xdotool xclip python3

common=(--scene "Game Scene" --size $screen_size --assets "$assets")
"$app" --headless "${common[@]}" --seconds 0.1 --capture "$work/frame.json" 2>"$work/headless.log"
# "NAME X Y" per line: the centre of each published region, in screen pixels.
python3 - "$work/frame.json" >"$work/centres.txt" <<'PY'
import json, sys
for entry in json.load(open(sys.argv[1])):
    if entry["kind"] == "region":
        r = entry["screenRect"]
        print(entry["name"].replace(" ", "_"), r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)
PY
[ "$(grep -c . "$work/centres.txt")" -eq 20 ] || { echo "FAIL: the capture lists no twenty regions"; cat "$work/centres.txt"; exit 1; }

cat >"$work/in_display.sh" <<INNER
set -euo pipefail
"$app" ${common[*]@Q} --seconds $window_seconds >"$work/window.log" 2>&1 &
app_pid=\$!
window=\$(timeout 20 xdotool search --sync --onlyvisible --name "Pulse Calculator" | head -n1)
sleep 1
eval "\$(xdotool getwindowgeometry --shell "\$window")"
# A region's centre through the window's letterbox.
at() {
  read -r x y < <(awk -v name=\$1 '\$1 == name { print \$2, \$3 }' "$work/centres.txt")
  awk -v x=\$x -v y=\$y -v w=\$WIDTH -v h=\$HEIGHT -v size=$screen_size \
    'BEGIN { split(size, s, "x"); k = w / s[1]; if (h / s[2] < k) k = h / s[2];
             printf "%d %d\n", (w - s[1] * k) / 2 + x * k, (h - s[2] * k) / 2 + y * k }'
}
tap() {
  for key in "\$@"; do
    read -r wx wy < <(at \$key)
    xdotool mousemove --window "\$window" \$wx \$wy click 1
    sleep 0.2
  done
}
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }

tap four two
xdotool windowfocus --sync "\$window" key ctrl+c
sleep 0.3
clipboard >"$work/after_ctrl_c.txt"

tap point five
echo stale | xclip -i -selection clipboard
read -r wx wy < <(at display)
xdotool mousemove --window "\$window" \$wx \$wy mousedown 1
sleep 0.8
xdotool mouseup 1
sleep 0.3
clipboard >"$work/after_long_press.txt"
# Whatever the hold did to the display, Ctrl+C copies it now.
xdotool windowfocus --sync "\$window" key ctrl+c
sleep 0.3
clipboard >"$work/display_after_hold.txt"
xdotool key Escape
wait \$app_pid
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/in_display.sh"

expect_text() {  # FILE EXPECTED WHAT
  local got
  got=$(cat "$1")
  if [ "$got" = "$2" ]; then
    echo "ok   $3: '$got'"
  else
    fail "$3: the clipboard holds '$got', not '$2'"
  fi
}
expect_text "$work/after_ctrl_c.txt" 42 "Ctrl+C copies the display"
expect_text "$work/after_long_press.txt" 42.5 "a long press on the display copies it"
expect_text "$work/display_after_hold.txt" 42.5 "the long press entered no key"
if [ "$failures" -ne 0 ]; then
  cat "$work/window.log"
  exit 1
fi
echo "PASS"
