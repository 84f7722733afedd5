#!/usr/bin/env bash
# Retakes the screenshots in this folder: the calculator at four screen sizes
# after 987654321 × 3 =, keyed in by pointer events at each size's tile centres.
# Usage: docs/images/sizes/make.sh [CALCULATOR_EXE]   (default build/app/calculator)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
app=${1:-$root/build/app/calculator}
scene_file=$root/assets/Scenes/Game.json
keys=(Tile9Rectangle Tile8Rectangle Tile7Rectangle Tile6Rectangle Tile5Rectangle Tile4Rectangle Tile3Rectangle
      Tile2Rectangle Tile1Rectangle TileMulRectangle Tile3Rectangle TileEqualRectangle)
events=$(mktemp)
trap 'rm -f "$events"' EXIT

for size in 720x1280 1080x1920 1440x3200 1920x1080; do
  width=${size%x*} height=${size#*x} time=0.1
  : >"$events"
  for key in "${keys[@]}"; do
    rect=$(grep -o "\"$key\": *\[[^]]*\]" "$scene_file" | sed 's/.*\[\(.*\)\]/\1/' | tr -d ' ')
    read -r x y < <(awk -F, -v w="$width" -v h="$height" \
      '{ printf "%.1f %.1f\n", ($1 + $3 / 2) * w / 1000, ($2 + $4 / 2) * h / 1500 }' <<<"$rect")
    printf '%s down %s %s\n%s up %s %s\n' "$time" "$x" "$y" "$(awk -v t="$time" 'BEGIN { print t + 0.05 }')" "$x" "$y" \
      >>"$events"
    time=$(awk -v t="$time" 'BEGIN { print t + 0.1 }')
  done
  "$app" --headless --scene "Game Scene" --size "$size" --seconds 1.5 --events "$events" \
    --screenshot "$root/docs/images/sizes/calculator-$size.png"
done
