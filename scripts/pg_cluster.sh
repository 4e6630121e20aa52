#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the tests: initdb in a folder of its own, owned by the
# `postgres` user, listening only on a Unix socket in that folder (no TCP), with orafce installed
# in template1 so that every database created on it has the extension, and an ordinary role
# (erp_app: no superuser, no CREATEDB, no CREATEROLE) that the tests' databases are given to, so
# that the library connects as the owner of its database and never as the superuser: a fault
# cannot reach the server's files or programs.
#
#   pg_cluster.sh start DIR     creates and starts the cluster in DIR (DIR must not exist or be empty);
#                               prints the server's location (postgresql://postgres@<socket>/postgres);
#                               the ordinary role is erp_app
#   pg_cluster.sh stop DIR      stops it and removes DIR
#   pg_cluster.sh run CMD...    starts one in a temporary folder, runs CMD with ERP_TEST_PG set to
#                               its location (the administrator's, for making databases) and
#                               ERP_TEST_PG_ROLE to the ordinary role, and stops it whatever
#                               happens; exits with CMD's status
#
# Fails with the reason when the cluster cannot start; it never skips silently.
set -euo pipefail

bindir="${ERP_PG_BINDIR:-/usr/lib/postgresql/15/bin}"
library_role=erp_app

die() { echo "pg_cluster: $*" >&2; exit 1; }

as_postgres() {
  if [ "$(id -un)" = postgres ]; then "$@"; else runuser -u postgres -- "$@"; fi
}

# The socket folder as a libpq host, percent-encoded for the URL.
location() {
  local dir="$1"
  printf 'postgresql://postgres@%s/postgres\n' "$(printf '%s' "$dir" | sed 's,/,%2F,g')"
}

start() {
  local dir="$1"
  [ -x "$bindir/initdb" ] || die "initdb not found in $bindir (install postgresql-15)"
  [ -f /usr/share/postgresql/15/extension/orafce.control ] || die "orafce is not installed (install postgresql-15-orafce)"
  id postgres >/dev/null 2>&1 || die "there is no postgres user (install postgresql-15)"
  mkdir -p "$dir"
  [ -z "$(ls -A "$dir")" ] || die "$dir is not empty"
  chown postgres: "$dir"
  chmod 700 "$dir"
  # Sockets have a path limit of 107 bytes.
  [ "${#dir}" -lt 90 ] || die "$dir is too long a path for the server's socket"
  if ! as_postgres "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync \
      >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    die "initdb failed in $dir"
  fi
  # Small and quiet: the machine is shared, the cluster holds test data only.
  if ! as_postgres "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c shared_buffers=32MB -c max_connections=40" \
      start >/dev/null; then
    cat "$dir/server.log" >&2 || true
    die "the server did not start in $dir"
  fi
  if ! as_postgres "$bindir/psql" -h "$dir" -U postgres -d template1 -v ON_ERROR_STOP=1 -q \
      -c 'CREATE EXTENSION IF NOT EXISTS orafce' >/dev/null 2>"$dir/orafce.log"; then
    cat "$dir/orafce.log" >&2
    stop "$dir"
    die "CREATE EXTENSION orafce failed"
  fi
  # The postgres database was made before orafce went into template1.
  as_postgres "$bindir/psql" -h "$dir" -U postgres -d postgres -q -c 'CREATE EXTENSION IF NOT EXISTS orafce' >/dev/null
  if ! as_postgres "$bindir/psql" -h "$dir" -U postgres -d postgres -v ON_ERROR_STOP=1 -q \
      -c "CREATE ROLE $library_role LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE" >/dev/null 2>"$dir/role.log"; then
    cat "$dir/role.log" >&2
    stop "$dir"
    die "CREATE ROLE $library_role failed"
  fi
  location "$dir"
}

stop() {
  local dir="$1"
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_postgres "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$dir" in
    /tmp/*|/var/tmp/*|"${TMPDIR:-/tmp}"/*) rm -rf "$dir" ;;
    *) rm -rf "$dir/data" ;;
  esac
}

run() {
  run_dir="$(mktemp -d "${TMPDIR:-/tmp}/erp-pg.XXXXXX")"
  trap 'stop "$run_dir"' EXIT
  trap 'exit 130' INT TERM
  ERP_TEST_PG="$(start "$run_dir")"
  ERP_TEST_PG_ROLE="$library_role"
  export ERP_TEST_PG ERP_TEST_PG_ROLE
  "$@"
}

case "${1:-}" in
  start) [ $# -eq 2 ] || die "usage: $0 start DIR"; start "$2" ;;
  stop) [ $# -eq 2 ] || die "usage: $0 stop DIR"; stop "$2" ;;
  run) shift; [ $# -ge 1 ] || die "usage: $0 run CMD..."; run "$@" ;;
  *) die "usage: $0 start DIR | stop DIR | run CMD..." ;;
esac
