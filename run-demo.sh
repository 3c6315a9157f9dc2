#!/usr/bin/env bash
# Builds the programs and starts Kvernlo on a demo installation:
#   demo/program  the installed data (<build>/programdir) and the three programs
#   demo/data     an empty data folder, named by the program folder's Nettverk.txt
# The demo folder is laid out afresh on every run (DEMO_DIR chooses another place).
set -euo pipefail
cd "$(dirname "$0")"
ROOT="$(pwd)"
BUILD_DIR="${BUILD_DIR:-build}"
DEMO_DIR="${DEMO_DIR:-$ROOT/demo}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "Ingen skjerm funnet. Start demoen under en virtuell skjerm:"
  echo "  xvfb-run -a ./run-demo.sh"
  echo "(xvfb-run kommer fra pakken xvfb, som scripts/install-deps.sh installerer.)"
  exit 1
fi

bash scripts/install-deps.sh
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target Kvernlo Kalk Hjelp programdir --parallel "$(nproc)"

rm -rf "$DEMO_DIR/program" "$DEMO_DIR/data"
mkdir -p "$DEMO_DIR/program" "$DEMO_DIR/data"
# The program folder with its generated document set (target "programdir").
cp -a "$BUILD_DIR/programdir/." "$DEMO_DIR/program/"
for exe in apps/kvernlo/Kvernlo apps/kalk/Kalk apps/hjelp/Hjelp; do
  if [ -x "$BUILD_DIR/$exe" ]; then
    cp "$BUILD_DIR/$exe" "$DEMO_DIR/program/"
  fi
done
# The data folder lies beside the program folder (network redirection).
printf 'Nettverk=1\r\nServer=%s\r\n' "$DEMO_DIR/data" > "$DEMO_DIR/program/Nettverk.txt"

echo "Starter Kvernlo: program i $DEMO_DIR/program, data i $DEMO_DIR/data"
exec "$DEMO_DIR/program/Kvernlo" "$@"
