#!/usr/bin/env bash
# The package step as a user on a busy machine meets it: with another package
# manager holding a lock it says so, waits, then installs; with nothing
# missing it asks apt for nothing; a failing apt step is named with its log.
# The locks are files here held by flock and apt-get is a recorder, so the
# machine's own apt is never touched.
# Usage: package_lock_test.sh [CALCULATOR_EXE ASSETS_DIR]   (both unused)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/script_test.bash"
start_work package_lock_test

mkdir -p "$work/lists"
installed=$(dpkg-query -W -f='${Package}\n' bash)
printf '# one installed, one missing\n%s\npulse-calculator-test-missing-package\n' "$installed" >"$work/lists/some.txt"
printf '%s\n' "$installed" >"$work/lists/present.txt"
# The recorder: each call's time (nanoseconds) and arguments; fails when asked to.
cat >"$work/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$(date +%s%N) $*" >>"$APT_RECORD"
[ -z "${APT_FAIL:-}" ] || { echo "E: simulated failure" >&2; exit 100; }
FAKE
chmod +x "$work/apt-get"

# hold_lock FILE SECONDS: another package manager holding FILE; $holder is
# the one process holding it, so killing it lets the lock go.
hold_lock() {
  (
    exec 9>"$1"
    flock 9
    exec sleep "$2"
  ) &
  holder=$!
  sleep 0.3
}

# install LISTS...: the package step with the test's locks, lists and recorder.
install() {
  APT_RECORD=$work/record PACKAGE_LIST_DIR=$work/lists APT_GET=$work/apt-get PACKAGE_LOG=$work/packages.log \
    APT_LOCK_FILES="$work/dpkg-lock $work/lists-lock" "$root/scripts/install-packages.sh" "$@"
}

# A held lock: the step waits until it is let go, then goes on.
hold_seconds=2
held_from_ns=$(date +%s%N)
hold_lock "$work/lists-lock" "$hold_seconds"
: >"$work/record"
install some >"$work/held.out" 2>&1
status=$?
wait "$holder"
if [ "$status" -ne 0 ] || ! grep -q "waiting for another package manager to finish" "$work/held.out"; then
  fail "held_lock: exit $status, no waiting line" "$work/held.out"
elif ! grep -q " install -y -qq pulse-calculator-test-missing-package$" "$work/record" ||
  grep -q " install .*$installed" "$work/record"; then
  fail "held_lock: apt-get install was not asked for exactly the missing package" "$work/record"
else
  first_call_ns=$(head -n1 "$work/record" | cut -d' ' -f1)
  # The first apt call came after the holder's sleep ended, not before.
  if [ $(( (first_call_ns - held_from_ns) / 1000000 )) -lt $((hold_seconds * 1000)) ]; then
    fail "held_lock: apt-get ran before the lock was let go" "$work/record"
  else
    echo "ok   held_lock"
  fi
fi

# Nothing missing: no wait, no apt call, even with a lock held.
hold_lock "$work/dpkg-lock" 30
: >"$work/record"
install present >"$work/present.out" 2>&1
status=$?
kill "$holder"
if [ "$status" -ne 0 ] || [ -s "$work/record" ] || [ -s "$work/present.out" ]; then
  fail "nothing_missing: exit $status, apt calls or output" "$work/present.out"
else
  echo "ok   nothing_missing"
fi

# A failing apt step: named, its log's last lines shown, its exit status kept.
: >"$work/record"
APT_FAIL=1 install some >"$work/failing.out" 2>&1
status=$?
if [ "$status" -ne 100 ] || ! grep -q "error: updating the package lists (apt-get update) failed" "$work/failing.out" ||
  ! grep -q "E: simulated failure" "$work/failing.out"; then
  fail "failing_step: exit $status (wanted 100)" "$work/failing.out"
else
  echo "ok   failing_step"
fi

# An unknown list is named.
install nosuchlist >"$work/unknown.out" 2>&1
status=$?
if [ "$status" -ne 2 ] || ! grep -q "no package list 'nosuchlist'" "$work/unknown.out"; then
  fail "unknown_list: exit $status" "$work/unknown.out"
else
  echo "ok   unknown_list"
fi

finish
