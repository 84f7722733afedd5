# Shared by the scripts: quiet steps that keep their output in a log file.
# Sourced, not run.

# run_step NAME LOG COMMAND...: runs COMMAND with its output appended to LOG
# (or shown, with VERBOSE=1). On failure says which step failed, shows the
# log's last lines and exits with the command's status.
run_step() {
  local name=$1 log=$2
  shift 2
  local status=0
  if [ "${VERBOSE:-0}" = 1 ]; then
    "$@" || status=$?
  else
    mkdir -p "$(dirname "$log")"
    echo "== $name" >>"$log"
    "$@" >>"$log" 2>&1 || status=$?
  fi
  [ "$status" -eq 0 ] && return 0
  echo "error: $name failed (exit $status)" >&2
  if [ "${VERBOSE:-0}" != 1 ]; then
    echo "the last ${FAILURE_LOG_LINES:-40} lines of $log:" >&2
    tail -n "${FAILURE_LOG_LINES:-40}" "$log" >&2
  fi
  exit "$status"
}
