#!/usr/bin/env bash
# Starts the loopback stand-in for the maker's web server on 127.0.0.1 for a
# demo on one machine: it serves the news text, the version text and the two
# SOAP services, prints every call and keeps each received file (the XML order
# documents, uploaded files) in build/demo/received.
#
#   bash tools/order-server.sh [build] [--answer true|false|error|fault|garbage|silent]
#
# Then, in a second terminal:  KEPO_WEB_SERVER=http://127.0.0.1:8080 make run
set -euo pipefail

BUILD="build"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then BUILD="$1"; shift; fi
BUILD="$(cd "$BUILD" && pwd)"
PORT="${KEPO_ORDER_SERVER_PORT:-8080}"

if [ ! -x "$BUILD/bin/kepo_order_server" ]; then
  echo "order-server: $BUILD/bin/kepo_order_server not found - build first (make build)" >&2
  exit 1
fi
mkdir -p "$BUILD/demo/received"
echo "order-server: in a second terminal run  KEPO_WEB_SERVER=http://127.0.0.1:$PORT make run"
exec "$BUILD/bin/kepo_order_server" --port "$PORT" --store "$BUILD/demo/received" \
  --version "$(grep -m1 -o 'project(KEPO VERSION [0-9.]*' "$(dirname "$0")/../CMakeLists.txt" | awk '{print $3}').0" "$@"
