#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ file is not as
# clang-format (Debian's clang-format 14, .clang-format) would write it.
# `scripts/check-format.sh --fix` rewrites them instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
clang_format=$(command -v clang-format-14 || command -v clang-format) || {
  echo "error: clang-format is not installed (scripts/packages/test.txt)" >&2
  exit 1
}
# kissfft's files stay as Debian ships them; a file holding EM_JS blocks is
# half JavaScript, which clang-format would mangle.
mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h' '*.hpp' '*.inl' ':!:third_party/kissfft/*' | xargs grep -L EM_JS)
if [ "${1:-}" = --fix ]; then
  "$clang_format" -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  "$clang_format" --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "error: ${#unformatted[@]} file(s) not formatted as .clang-format says (scripts/check-format.sh --fix):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files ok"
