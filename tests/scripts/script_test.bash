# Sourced by the script tests (not a test itself, so not named *.sh): the
# failure count, a folder for a test's files, the tools it needs and its last
# line, the same in every script.
failures=0

# fail MESSAGE [LOG]: counts a failure and names it, with LOG indented below when given.
fail() {
  echo "FAIL $1"
  if [ -n "${2:-}" ] && [ -f "$2" ]; then sed 's/^/    /' "$2"; fi
  failures=$((failures + 1))
}

# start_work NAME: a new folder for the test's files in $work, named on the output.
start_work() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  echo "$1 files in $work"
}

# require_tools TOOL...: stops the test, failed, when one of them is not installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "FAIL: $tool is not installed"
      exit 1
    }
  done
}

# finish: PASS, or how many failed and exit 1.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
  fi
  echo PASS
}
