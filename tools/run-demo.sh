#!/usr/bin/env bash
# make run: prepares a demo working folder under the build folder (programs,
# KEPO.INI, data folder with the language files, a hand-over KERARAD.DAT) and
# starts qorfit there. Without a display it renders the main window offscreen
# into a PNG and prints its path.
set -euo pipefail

BUILD="${1:-build}"
SRC="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "$BUILD" && pwd)"
BIN="$BUILD/bin"
DEMO="$BUILD/demo"

if [ ! -x "$BIN/qorfit" ]; then
  echo "run-demo: $BIN/qorfit not found - build first (make build)" >&2
  exit 1
fi

mkdir -p "$DEMO/DATA" "$DEMO/TEMPLATES" "$DEMO/EXPORT"
for prog in qorfit curvato kepoupdater kepo kepo_snapshot; do
  if [ -x "$BIN/$prog" ]; then cp -f "$BIN/$prog" "$DEMO/"; fi
done
cp -f "$SRC/resources/KEPO.INI" "$DEMO/KEPO.INI"
# KEPO_WEB_SERVER (e.g. the loopback server of tools/order-server.sh) replaces
# the maker's server and turns the internet access on.
if [ -n "${KEPO_WEB_SERVER:-}" ]; then
  sed -i "s|^WebServer=[^\r]*|WebServer=${KEPO_WEB_SERVER}|; s|^InternetAccess=[^\r]*|InternetAccess=1|" "$DEMO/KEPO.INI"
fi
for f in SYSDATOK.DEF sprachen; do
  if [ -f "$SRC/resources/$f" ]; then cp -f "$SRC/resources/$f" "$DEMO/"; fi
done
for f in "$SRC"/resources/lang/*.MLD "$SRC"/resources/demo/*.MLD "$SRC"/resources/reports/*.rav; do
  if [ -f "$f" ]; then cp -f "$f" "$DEMO/DATA/"; fi
done
# A fresh hand-over for every run (the host writes it before each start).
cp -f "$SRC/resources/demo/KERARAD.DAT" "$DEMO/KERARAD.DAT"

cd "$DEMO"
# The headless path: the same fitting logic on the demo hand-over, contour
# included, into a folder of its own.
if [ -x "$DEMO/kepo" ]; then
  FIT="$DEMO/kepo-fit"
  rm -rf "$FIT"
  if ./kepo fit KERARAD.DAT --out "$FIT" --contour > "$DEMO/kepo-fit.txt"; then
    echo "run-demo: headless fit (kepo fit KERARAD.DAT --out kepo-fit --contour); its files are in:"
    echo "$FIT"
    sed 's/^/  /' "$DEMO/kepo-fit.txt"
  else
    echo "run-demo: kepo fit failed (see above)" >&2
  fi
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run-demo: starting qorfit in $DEMO"
  exec ./qorfit
fi

if [ ! -x "$DEMO/kepo_snapshot" ]; then
  echo "run-demo: no display and no kepo_snapshot to render offscreen" >&2
  exit 1
fi
PNG="$DEMO/qorfit-main-window.png"
# The fitter's first step, offscreen: "Formstabile Linse" and the proposal.
QT_QPA_PLATFORM=offscreen ./kepo_snapshot "$PNG" --propose >/dev/null
echo "run-demo: no display; main window after the proposal on the demo hand-over rendered offscreen to:"
echo "$PNG"
