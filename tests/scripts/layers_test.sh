#!/usr/bin/env bash
# The include graph between the layer folders: every #include of a project
# header points down a layer or stays in its folder, so no arrow runs back up
# and there is no cycle. Folders of one layer do not include each other, save
# platform/core and platform/render, which still share one; between those two
# only render calls GL, and render resolves no resources of its own.
# Usage: layers_test.sh [CALCULATOR_EXE ASSETS_DIR]   (both unused)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root" || exit 1
failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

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
    app) echo 6 ;;
    screens) echo 5 ;;
    drawing) echo 4 ;;
    platform/runtime) echo 3 ;;
    platform/backends | platform/audio) echo 2 ;;
    platform/core | platform/render) echo 1 ;;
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
  elif [ "$to_layer" -eq "$from_layer" ] && [ "$to" != "$from" ] && [ "$to_layer" -ne 1 ]; then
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

# The renderer is handed the assets root; it never asks the resource lookup.
while IFS= read -r hit; do
  fail "render reaches up into the resource lookup: $hit"
done < <(grep -rn '#include "platform/core/Resources.h"' platform/render)

if [ "$failures" -gt 0 ]; then
  echo "$failures layer rule(s) broken"
  exit 1
fi
echo "every include between layer folders points down"
