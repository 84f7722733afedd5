#!/usr/bin/env bash
# The include graph between the layer folders: every #include of a project
# header points down a layer or stays in its folder, so no arrow runs back up
# and there is no cycle; folders of one layer do not include each other. Only
# platform/render and the backends call GL. Then the link graph of the
# platform's libraries, when they are built: no library needs a symbol that
# only a library above it defines.
# Usage: layers_test.sh [CALCULATOR_EXE ASSETS_DIR]   (the program's build tree
# holds the libraries; the assets are unused)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root" || exit 1
source "$root/tests/scripts/script_test.bash"

# A file's folder: the first part of its path, the first two under platform/.
folder_of() {
  case "$1" in
    platform/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
  esac
}

# Each folder's layer, the top one highest; "" for what is no layer.
layer_of() {
  case "$1" in
    app) echo 7 ;;
    screens) echo 6 ;;
    drawing) echo 5 ;;
    platform/runtime) echo 4 ;;
    platform/backends | platform/audio) echo 3 ;;
    platform/render) echo 2 ;;
    platform/core) echo 1 ;;
    *) echo "" ;;
  esac
}

layer_folders=(app screens drawing platform)
checked=0
while IFS=: read -r file line text; do
  included=$(echo "$text" | sed -E 's/^#include "([^"]+)".*/\1/')
  from=$(folder_of "$file")
  to=$(folder_of "$included")
  from_layer=$(layer_of "$from")
  to_layer=$(layer_of "$to")
  [ -n "$from_layer" ] || continue
  checked=$((checked + 1))
  if [ -z "$to_layer" ]; then
    fail "$file:$line includes \"$included\", which is in no layer folder (includes are rooted at the project)"
  elif [ "$to_layer" -gt "$from_layer" ]; then
    fail "$file:$line includes \"$included\": $to is above $from"
  elif [ "$to_layer" -eq "$from_layer" ] && [ "$to" != "$from" ]; then
    fail "$file:$line includes \"$included\": $to and $from are one layer and stay apart"
  fi
done < <(grep -rnE '^#include "' "${layer_folders[@]}" --include='*.h' --include='*.cpp' --include='*.inl' --include='*.in')
# A grep that found nothing would pass every rule above.
[ "$checked" -gt 0 ] || fail "no project include found under ${layer_folders[*]}"

# GL is called by the renderer and by the backends, which own the context and
# present; nothing above them and nothing else in the platform calls it.
while IFS= read -r hit; do
  fail "GL call outside platform/render and platform/backends: $hit"
done < <(grep -rnE '\bgl[A-Z][A-Za-z0-9]*\(' app screens drawing platform/core platform/runtime platform/audio \
  --include='*.h' --include='*.cpp')

# The platform's libraries and their layers, as for the folders: what one
# needs from elsewhere (its undefined symbols) is never what only a library of
# its own layer or one above defines.
library_layers=(platform_core:1 platform_render:2 platform_audio:3 platform_headless:3 platform_desktop:3
  platform_web:3 platform:4 platform_app:5)
build_tree=""
[ $# -ge 1 ] && build_tree=$(dirname "$(dirname "$1")")
nm_tool=$(command -v gcc-nm || command -v nm)
archive() { echo "$build_tree/platform/lib$1.a"; }
if [ -n "$build_tree" ] && [ -f "$(archive platform_core)" ]; then
  for low in "${library_layers[@]}"; do
    [ -f "$(archive "${low%:*}")" ] || continue
    needed=$("$nm_tool" -u "$(archive "${low%:*}")" 2>/dev/null | awk '{print $NF}' | sort -u)
    for high in "${library_layers[@]}"; do
      [ "$high" != "$low" ] && [ "${high#*:}" -ge "${low#*:}" ] && [ -f "$(archive "${high%:*}")" ] || continue
      while IFS= read -r symbol; do
        [ -n "$symbol" ] && fail "${low%:*} needs $symbol, which only ${high%:*} (not below it) defines"
      done < <(comm -12 <(echo "$needed") <("$nm_tool" --defined-only "$(archive "${high%:*}")" 2>/dev/null |
        awk '$2 ~ /^[TDBR]$/ {print $3}' | sort -u))
    done
  done
else
  echo "no built platform libraries next to ${1:-the program}: the link graph is not checked"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures layer rule(s) broken"
  exit 1
fi
echo "every include between layer folders and every link between the platform's libraries points down"
