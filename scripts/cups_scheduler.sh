#!/usr/bin/env bash
# A throw-away CUPS scheduler for the tests: cupsd in a folder of its own, listening only on a
# Unix socket in that folder (no TCP, no browsing, no web interface), with two queues whose
# device writes every job to a file of its own:
#
#   matricial   a raw queue, as a dot-matrix printer is set up (the bytes pass untouched)
#   paginas     a queue that takes pages (PDF or PostScript), also kept as sent
#
# Each job lands in DIR/out/QUEUE/job-N (N is the job's id), written whole by the backend.
#
#   cups_scheduler.sh start DIR     creates and starts the scheduler in DIR (DIR must not exist or
#                                   be empty); prints the value for CUPS_SERVER (the socket)
#   cups_scheduler.sh stop DIR      stops it and removes DIR
#   cups_scheduler.sh run CMD...    starts one in a temporary folder, runs CMD with CUPS_SERVER
#                                   and ERP_TEST_CUPS_OUT (the folder of the queues' jobs) set,
#                                   and stops it whatever happens; exits with CMD's status
#
# Fails with the reason when the scheduler cannot start; it never skips silently.
set -euo pipefail

cupsd="${ERP_CUPSD:-/usr/sbin/cupsd}"

die() { echo "cups_scheduler: $*" >&2; exit 1; }

write_config() {
  local dir="$1" user group
  if [ "$(id -u)" -eq 0 ]; then user=lp; group=lp; else user="$(id -un)"; group="$(id -gn)"; fi
  cat >"$dir/etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel info
Browsing Off
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap /dev/null
User $user
Group $group
SystemGroup root $(id -gn)
EOF
}

# The device: tofile:FOLDER writes job N to FOLDER/job-N, under a temporary name first, so a
# test that sees the file sees the whole job.
write_backend() {
  local dir="$1"
  mkdir -p "$dir/bin/backend"
  ln -s /usr/lib/cups/daemon "$dir/bin/daemon"
  cat >"$dir/bin/backend/tofile" <<'EOF'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct tofile "Unknown" "Jobs written to files, for tests"'; exit 0; fi
folder="${DEVICE_URI#tofile:}"
part="$folder/.job-$1.part"
if [ -n "$6" ]; then cat "$6" >"$part"; else cat >"$part"; fi || exit 1
chmod 644 "$part" && mv "$part" "$folder/job-$1"
EOF
  chmod 755 "$dir/bin/backend/tofile"
}

start() {
  local dir="$1"
  [ -x "$cupsd" ] || die "cupsd not found at $cupsd (install cups-daemon)"
  command -v lpadmin >/dev/null || die "lpadmin not found (install cups-client)"
  [ -d /usr/lib/cups/daemon ] || die "/usr/lib/cups/daemon is missing (install cups-daemon)"
  mkdir -p "$dir"
  [ -z "$(ls -A "$dir")" ] || die "$dir is not empty"
  # Sockets have a path limit of 107 bytes.
  [ "${#dir}" -lt 90 ] || die "$dir is too long a path for the scheduler's socket"
  chmod 755 "$dir"
  mkdir -p "$dir/etc" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out/matricial" "$dir/out/paginas"
  chmod 1777 "$dir/out/matricial" "$dir/out/paginas"
  write_config "$dir"
  write_backend "$dir"
  "$cupsd" -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" -f </dev/null >"$dir/log/stdout" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  local i
  for i in $(seq 1 100); do
    if CUPS_SERVER="$dir/cups.sock" lpstat -r >/dev/null 2>&1; then break; fi
    kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || { cat "$dir/log/stdout" "$dir/log/error_log" >&2 2>/dev/null || true; die "cupsd exited at start"; }
    sleep 0.1
  done
  CUPS_SERVER="$dir/cups.sock" lpstat -r >/dev/null 2>&1 || die "the scheduler did not answer in $dir"
  CUPS_SERVER="$dir/cups.sock" lpadmin -p matricial -E -v "tofile:$dir/out/matricial" -m raw \
    -D "Impressora matricial (testes)" 2>/dev/null || die "lpadmin could not add the queue matricial"
  CUPS_SERVER="$dir/cups.sock" lpadmin -p paginas -E -v "tofile:$dir/out/paginas" -m raw \
    -D "Impressora de páginas (testes)" 2>/dev/null || die "lpadmin could not add the queue paginas"
  printf '%s\n' "$dir/cups.sock"
}

stop() {
  local dir="$1"
  if [ -f "$dir/cupsd.pid" ]; then
    kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
    local i
    for i in $(seq 1 50); do kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
  fi
  case "$dir" in
    /tmp/*|/var/tmp/*|"${TMPDIR:-/tmp}"/*) rm -rf "$dir" ;;
    *) rm -rf "$dir/etc" "$dir/spool" "$dir/cache" "$dir/state" "$dir/bin" ;;
  esac
}

run() {
  run_dir="$(mktemp -d "${TMPDIR:-/tmp}/erp-cups.XXXXXX")"
  trap 'stop "$run_dir"' EXIT
  trap 'exit 130' INT TERM
  CUPS_SERVER="$(start "$run_dir")"
  export CUPS_SERVER
  export ERP_TEST_CUPS_OUT="$run_dir/out"
  "$@"
}

case "${1:-}" in
  start) [ $# -eq 2 ] || die "usage: $0 start DIR"; start "$2" ;;
  stop)  [ $# -eq 2 ] || die "usage: $0 stop DIR"; stop "$2" ;;
  run)   shift; [ $# -ge 1 ] || die "usage: $0 run CMD..."; run "$@" ;;
  *)     die "usage: $0 start DIR | stop DIR | run CMD..." ;;
esac
