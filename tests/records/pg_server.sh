#!/usr/bin/env bash
# Throw-away PostgreSQL server for the order-database tests.
#   pg_server.sh start DIR   fresh cluster in DIR, listening only on the socket DIR/.s.PGSQL.5432,
#                            superuser "kepo" without password (trust), database "kepo"
#   pg_server.sh stop DIR    stops it and removes DIR
# The server refuses to run as root; as root it runs as the user "postgres"
# (or "nobody" when there is none).
set -euo pipefail
action="${1:?start or stop}"
dir="${2:?folder}"

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "pg_server: PostgreSQL server programs not found (tools/install-deps.sh installs postgresql)" >&2
  exit 1
fi

as_user() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  pguser=postgres
  id -u "$pguser" >/dev/null 2>&1 || pguser=nobody
  # from a folder the server user can enter
  as_user() { (cd / && runuser -u "$pguser" -- "$@"); }
fi

stop_server() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_user "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 ||
      as_user "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
}

case "$action" in
  start)
    stop_server   # a server left behind by an interrupted run
    rm -rf "$dir"
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown "$pguser" "$dir"; fi
    as_user "$bindir/initdb" -D "$dir/data" -U kepo --auth=trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    as_user "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses= -c unix_socket_directories=$dir -p 5432 -c fsync=off -c full_page_writes=off" start >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    as_user "$bindir/createdb" -h "$dir" -p 5432 -U kepo kepo
    echo "pg_server: running on $dir/.s.PGSQL.5432"
    ;;
  stop)
    stop_server
    rm -rf "$dir"
    ;;
  *)
    echo "pg_server: start or stop" >&2
    exit 2
    ;;
esac
