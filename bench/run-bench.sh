#!/usr/bin/env bash
# Runs every benchmark program of a build folder: make bench
set -euo pipefail
build="${1:-build}"
status=0
# A throw-away PostgreSQL server for the order-database benchmarks.
pgdir="/tmp/kepo-pg-bench-$$"
if bash "$(dirname "$0")/../tests/records/pg_server.sh" start "$pgdir" >/dev/null; then
  export KEPO_BENCH_PGHOST="$pgdir"
  trap 'bash "$(dirname "$0")/../tests/records/pg_server.sh" stop "$pgdir"' EXIT
fi
for b in "$build"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || status=1
done
exit $status
