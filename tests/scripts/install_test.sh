#!/usr/bin/env bash
# The app as a user installs it, two ways: `cmake --install` to a temporary
# prefix, and the Debian package (cpack) unpacked with dpkg -x. Each copy runs
# headless from another folder and must draw what the build tree's program
# draws, from its own assets; its desktop entry, icon and notices must be there.
# Usage: install_test.sh CALCULATOR_EXE ASSETS_DIR
set -uo pipefail
app=$1
assets=$2
build=$(cd "$(dirname "$app")/.." && pwd)
package=pulse-calculator
source "$(dirname "$0")/script_test.bash"
start_work install_test
# Far below what a changed key or missing texture makes, above file noise.
max_rmse=0.005

run=(--headless --scene "Game Scene" --size 540x960 --seconds 0.25)
"$app" "${run[@]}" --assets "$assets" --screenshot "$work/build_tree.png" >"$work/build_tree.log" 2>&1 ||
  { cat "$work/build_tree.log"; echo "FAIL: the build tree's program did not run"; exit 1; }

# check_installed NAME ROOT: the installed tree under ROOT (a prefix: bin/, share/).
check_installed() {
  local name=$1 root=$2
  local program=$root/bin/$package data=$root/share/$package/assets elsewhere=$work/$name-elsewhere
  mkdir -p "$elsewhere"
  # From another folder, with no hint where the assets are.
  if ! (cd "$elsewhere" && env -u TOLVAN_ASSETS "$program" "${run[@]}" --screenshot shot.png >run.log 2>&1); then
    fail "$name: the installed program failed:"
    cat "$elsewhere/run.log"
    return
  fi
  local rmse
  rmse=$(compare -metric RMSE "$elsewhere/shot.png" "$work/build_tree.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  if ! awk -v r="$rmse" -v m=$max_rmse 'BEGIN { exit !(r + 0 <= m) }'; then
    fail "$name: its screenshot differs from the build tree's (RMSE $rmse)"
  else
    echo "ok   $name: runs from elsewhere (RMSE $rmse to the build tree's)"
  fi

  # It reads the installed assets, not the source tree's: without the
  # installed scene it fails, naming the installed file.
  mv "$data/Scenes/Game.json" "$work/Game.json.aside"
  (cd "$elsewhere" && env -u TOLVAN_ASSETS "$program" "${run[@]}" >missing.log 2>&1)
  local status=$?
  mv "$work/Game.json.aside" "$data/Scenes/Game.json"
  if [ "$status" -eq 0 ] || ! grep -qF "looked for $(realpath "$data")/Scenes/Game.json" "$elsewhere/missing.log"; then
    fail "$name: without its scene file the program did not fail naming $data/Scenes/Game.json:"
    cat "$elsewhere/missing.log"
  else
    echo "ok   $name: reads its own assets"
  fi

  # The desktop entry starts the installed program and names the installed icon.
  local entry=$root/share/applications/$package.desktop exec icon
  exec=$(sed -n 's/^Exec=//p' "$entry" 2>/dev/null)
  icon=$(sed -n 's/^Icon=//p' "$entry" 2>/dev/null)
  local png=$root/share/icons/hicolor/512x512/apps/$icon.png svg=$root/share/icons/hicolor/scalable/apps/$icon.svg
  # The icon is drawn: 512 pixels square, the red disc below its centre, white inside a corner, clear outside it.
  local drawn
  drawn=$(convert "$png" -format '%wx%h %[pixel:p{256,330}] %[pixel:p{40,256}] %[pixel:p{4,4}]' info: 2>&1)
  if [ ! -x "$root/bin/$exec" ] || [ ! -f "$png" ] || [ ! -f "$svg" ]; then
    fail "$name: desktop entry '$entry' (Exec=$exec Icon=$icon) does not name an installed program and icon"
  elif [ "$drawn" != "512x512 srgba(229,57,53,1) srgba(255,255,255,1) srgba(0,0,0,0)" ]; then
    fail "$name: $png is not the drawn icon: $drawn"
  else
    echo "ok   $name: desktop entry and icon"
  fi

  local notice
  for notice in LICENSE THIRD-PARTY.md LICENSE-Roboto.txt; do
    [ -s "$root/share/doc/$package/$notice" ] || fail "$name: no $notice in share/doc/$package"
  done
}

if cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  check_installed install "$work/prefix"
else
  cat "$work/install.log"
  fail "cmake --install failed"
fi

if cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1; then
  deb=$(ls "$work"/cpack/${package}_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  # The linked libraries' packages are named, found from the program itself.
  for needed in libsdl2-2.0-0 libegl1 libasound2 libstdc++6; do
    grep -q "$needed" <<<"$depends" || fail "package: Depends lacks $needed: $depends"
  done
  dpkg -x "$deb" "$work/unpacked"
  check_installed package "$work/unpacked/usr"
else
  cat "$work/cpack.log"
  fail "cpack failed"
fi

# Two installed copies and a package are large: kept only when something failed.
[ "$failures" -ne 0 ] || rm -rf "$work"
finish
