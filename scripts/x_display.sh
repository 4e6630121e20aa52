#!/usr/bin/env bash
# A private X display for the window tests: Xvfb on a display number the server picks itself
# (-displayfd, so parallel runs never collide), reachable only through its Unix socket
# (-nolisten tcp) and only with a cookie of its own, with openbox as the window manager so that
# windows are mapped, focused and stacked as on a person's desktop.
#
#   x_display.sh run CMD...   starts the display, runs CMD with DISPLAY, XAUTHORITY and
#                             QT_QPA_PLATFORM=xcb set, stops the window manager and the server
#                             whatever happens; exits with CMD's status
#
# Fails with the reason when the display cannot start; it never skips silently.
set -euo pipefail

die() { echo "x_display: $*" >&2; exit 1; }

for tool in Xvfb openbox xauth xprop xdotool; do
  command -v "$tool" >/dev/null 2>&1 || die "$tool not found (scripts/setup.sh installs it)"
done

run_dir=""
server_pid=""
wm_pid=""
command_pid=""

stop() {
  set +e
  local pid
  for pid in "$command_pid" "$wm_pid" "$server_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  [ -n "$run_dir" ] && rm -rf "$run_dir"
  return 0
}

# Waits up to $2 tenths of a second for the command in $1 to succeed.
wait_until() {
  local tries="$2"
  until eval "$1" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

start() {
  run_dir="$(mktemp -d "${TMPDIR:-/tmp}/erp-x.XXXXXX")"
  local cookie
  cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
  # The server reads every cookie of its file whatever display the entry names; the entry for
  # the display's own number is added once the server has picked it.
  export XAUTHORITY="$run_dir/Xauthority"
  xauth -q -f "$XAUTHORITY" add :65000 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
  exec 3>"$run_dir/display"
  Xvfb -displayfd 3 -nolisten tcp -auth "$XAUTHORITY" -screen 0 1600x1200x24 -dpi 96 -noreset \
    >"$run_dir/server.log" 2>&1 &
  server_pid=$!
  exec 3>&-
  wait_until "[ -s '$run_dir/display' ]" 100 || { cat "$run_dir/server.log" >&2; die "Xvfb did not start"; }
  local number
  number="$(tr -dc 0-9 <"$run_dir/display")"
  [ -n "$number" ] || die "Xvfb did not say its display number"
  export DISPLAY=":$number"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
  wait_until "xprop -root" 100 || { cat "$run_dir/server.log" >&2; die "the display $DISPLAY takes no connection"; }
  openbox --sm-disable >"$run_dir/openbox.log" 2>&1 &
  wm_pid=$!
  # The window manager is ready when it names itself on the root window.
  wait_until "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" 100 \
    || { cat "$run_dir/openbox.log" >&2; die "openbox did not start on $DISPLAY"; }
}

run() {
  trap stop EXIT
  trap 'exit 130' INT TERM
  start
  export QT_QPA_PLATFORM=xcb
  # The session's private folder, as a desktop login gives one.
  export XDG_RUNTIME_DIR="$run_dir/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # In the background, so that a signal to this script (a test's time-out) is acted on at once,
  # not once the command ends by itself.
  "$@" &
  command_pid=$!
  local status=0
  wait "$command_pid" || status=$?
  command_pid=""
  return "$status"
}

case "${1:-}" in
  run) shift; [ $# -ge 1 ] || die "usage: $0 run CMD..."; run "$@" ;;
  *) die "usage: $0 run CMD..." ;;
esac
