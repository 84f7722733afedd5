#!/usr/bin/env bash
# The real window on a virtual display: clicks 7 + 8 = and holds 5 with the
# mouse, then compares the window's letterboxed screen with a headless run of
# the same presses, and with a headless run without them.
# Usage: window_test.sh CALCULATOR_EXE ASSETS_DIR
set -euo pipefail
app=$1
assets=$2
scene_file=$assets/Scenes/Game.json
screen_width=1080
screen_height=1920
canvas_width=1000
canvas_height=1500
# The window must match the presses far better than the untouched screen does.
max_rmse_pressed=0.04
# The window run's own time limit, a safety net should Escape go unnoticed.
window_seconds=30
source "$(dirname "$0")/script_test.bash"
start_work window_test
require_tools xvfb-run xdotool import compare convert

# Centre of a key's tile in screen pixels: "X Y".
key_centre() {
  local rect
  rect=$(grep -o "\"$1\": *\[[^]]*\]" "$scene_file" | sed 's/.*\[\(.*\)\]/\1/' | tr -d ' ')
  [ -n "$rect" ] || { echo "FAIL: no $1 in $scene_file" >&2; exit 1; }
  awk -F, -v sw=$screen_width -v sh=$screen_height -v cw=$canvas_width -v ch=$canvas_height \
    '{ printf "%.1f %.1f\n", ($1 + $3 / 2) * sw / cw, ($2 + $4 / 2) * sh / ch }' <<<"$rect"
}

clicks=(Tile7Rectangle TileAddRectangle Tile8Rectangle TileEqualRectangle)
held=Tile5Rectangle

# The same presses as a headless event script: a click every 0.2 s, then a hold.
time=0.2
: >"$work/presses.txt"
for key in "${clicks[@]}"; do
  read -r x y < <(key_centre "$key")
  echo "$time down $x $y" >>"$work/presses.txt"
  echo "$(awk -v t=$time 'BEGIN { print t + 0.05 }') up $x $y" >>"$work/presses.txt"
  time=$(awk -v t=$time 'BEGIN { print t + 0.2 }')
done
read -r x y < <(key_centre "$held")
echo "$time down $x $y" >>"$work/presses.txt"

common=(--scene "Game Scene" --size ${screen_width}x${screen_height} --assets "$assets")
"$app" --headless "${common[@]}" --seconds 1.5 --events "$work/presses.txt" \
  --screenshot "$work/headless_pressed.png" 2>"$work/headless.log"
"$app" --headless "${common[@]}" --seconds 0.1 --screenshot "$work/headless_untouched.png" 2>>"$work/headless.log"

# In the window: find it, map each key through the letterbox, click.
click_points=$(for key in "${clicks[@]}"; do key_centre "$key" | tr ' ' ','; done | tr '\n' ' ')
cat >"$work/in_display.sh" <<INNER
set -euo pipefail
# Escape quits the app, long before its --seconds; it writes its own screenshot on the way out.
"$app" ${common[*]@Q} --seconds $window_seconds --screenshot "$work/window_exit.png" >"$work/window.log" 2>&1 &
started=\$SECONDS
app_pid=\$!
window=\$(timeout 20 xdotool search --sync --onlyvisible --name "Pulse Calculator" | head -n1)
sleep 1
eval "\$(xdotool getwindowgeometry --shell "\$window")"
echo "window \$window: \${WIDTH}x\${HEIGHT}" >"$work/geometry.txt"
to_window() {
  awk -v x=\$1 -v y=\$2 -v w=\$WIDTH -v h=\$HEIGHT -v sw=$screen_width -v sh=$screen_height \
    'BEGIN { s = w / sw; if (h / sh < s) s = h / sh;
             printf "%d %d\n", (w - sw * s) / 2 + x * s, (h - sh * s) / 2 + y * s }'
}
for point in $click_points; do
  read -r wx wy < <(to_window \${point%,*} \${point#*,})
  xdotool mousemove --window "\$window" \$wx \$wy click 1
  sleep 0.3
done
read -r wx wy < <(to_window $x $y)
xdotool mousemove --window "\$window" \$wx \$wy mousedown 1
sleep 0.5
import -window "\$window" "$work/window.png"
xdotool mouseup 1
echo "\$WIDTH \$HEIGHT" >"$work/window_size.txt"
xdotool windowfocus --sync "\$window" key Escape
wait \$app_pid
echo \$((SECONDS - started)) >"$work/window_lifetime.txt"
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/in_display.sh"

read -r width height <"$work/window_size.txt"
# The screen's area inside the letterbox, and the headless frames scaled to it.
read -r box_w box_h box_x box_y < <(awk -v w=$width -v h=$height -v sw=$screen_width -v sh=$screen_height \
  'BEGIN { s = w / sw; if (h / sh < s) s = h / sh;
           bw = int(sw * s + 0.5); bh = int(sh * s + 0.5);
           printf "%d %d %d %d\n", bw, bh, int((w - bw) / 2 + 0.5), int((h - bh) / 2 + 0.5) }')
convert "$work/window.png" -crop "${box_w}x${box_h}+${box_x}+${box_y}" +repage "$work/window_screen.png"
for run in pressed untouched; do
  convert "$work/headless_$run.png" -resize "${box_w}x${box_h}!" "$work/headless_${run}_scaled.png"
done

rmse() {  # normalised root-mean-square difference of two pictures, 0 to 1
  # compare exits non-zero whenever the pictures differ at all.
  { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\)).*/\1/'
}
pressed=$(rmse "$work/window_screen.png" "$work/headless_pressed_scaled.png")
untouched=$(rmse "$work/window_screen.png" "$work/headless_untouched_scaled.png")
echo "window ${width}x${height}, screen area ${box_w}x${box_h}+${box_x}+${box_y}"
echo "RMSE window vs headless with the presses: $pressed (at most $max_rmse_pressed)"
echo "RMSE window vs headless untouched:        $untouched (must be over 3 times larger)"
echo "screenshots: $work/window.png $work/window_exit.png $work/headless_pressed.png $work/headless_untouched.png"
lifetime=$(cat "$work/window_lifetime.txt")
[ "$lifetime" -lt "$window_seconds" ] || { echo "FAIL: Escape did not quit the app"; exit 1; }
[ -s "$work/window_exit.png" ] || { echo "FAIL: the window run wrote no screenshot on exit"; exit 1; }
# Without a sound card the app says so in one line of its own; the sound
# library says nothing.
if grep -q "^ALSA lib" "$work/window.log"; then
  echo "FAIL: the sound library's messages reach the user:"
  cat "$work/window.log"
  exit 1
fi
awk -v p="$pressed" -v u="$untouched" -v max=$max_rmse_pressed 'BEGIN { exit !(p <= max && 3 * p < u) }' || {
  echo "FAIL: the window does not show what the headless run shows"
  cat "$work/window.log"
  exit 1
}
echo "PASS"
