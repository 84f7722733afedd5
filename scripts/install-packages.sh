#!/usr/bin/env bash
# Installs the Debian packages of the named lists (scripts/packages/LIST.txt)
# that are missing. When another package manager holds apt's or dpkg's locks
# it waits for them (up to LOCK_WAIT_SECONDS, default 600) instead of failing.
# Usage: scripts/install-packages.sh LIST...   (e.g. run test web)
# PACKAGE_LIST_DIR, APT_LOCK_FILES and APT_GET replace the lists' folder, the
# locks probed and the installer (the tests use them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
list_dir=${PACKAGE_LIST_DIR:-$root/scripts/packages}
lock_files=(${APT_LOCK_FILES:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock})
lock_wait_seconds=${LOCK_WAIT_SECONDS:-600}
log=${PACKAGE_LOG:-$root/build/packages.log}

missing=()
for list in "$@"; do
  [ -f "$list_dir/$list.txt" ] || { echo "error: no package list '$list' ($list_dir/$list.txt)" >&2; exit 2; }
  while read -r pkg; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list_dir/$list.txt")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# A lock is busy while some process has its file open (apt and dpkg keep
# theirs open while they hold them). Without fuser, apt's own timeout below
# still covers dpkg's lock.
lock_busy() {
  command -v fuser >/dev/null || return 1
  local lock
  for lock in "${lock_files[@]}"; do
    [ -e "$lock" ] && "${sudo_cmd[@]}" fuser "$lock" >/dev/null 2>&1 && return 0
  done
  return 1
}
wait_for_locks() {
  local waited=0
  while lock_busy; do
    [ "$waited" -eq 0 ] && echo "waiting for another package manager to finish…"
    if [ "$waited" -ge "$lock_wait_seconds" ]; then
      echo "error: another package manager still holds its lock after $lock_wait_seconds s" >&2
      exit 1
    fi
    sleep 1
    waited=$((waited + 1))
  done
}

apt_get=(${APT_GET:-apt-get} -o "DPkg::Lock::Timeout=$lock_wait_seconds")
echo "Installing: ${missing[*]}"
wait_for_locks
run_step "updating the package lists (apt-get update)" "$log" "${sudo_cmd[@]}" "${apt_get[@]}" update -qq
wait_for_locks
run_step "installing packages (apt-get install ${missing[*]})" "$log" \
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq "${missing[@]}"
