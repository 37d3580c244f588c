#!/usr/bin/env bash
# The main job: installs what is missing, builds, and opens a screen through the host on the
# demo plant database (created and seeded on first run), working as the demo station: the pallet
# screen, or the one the host's arguments name (--export Ex_F_ImpressaoEtiquetas for the
# production exit). Without a display the screen runs offscreen for a few seconds, as a smoke
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

if ! command -v cmake >/dev/null 2>&1 || ! dpkg -s qt6-base-dev libqt6serialport6-dev libsqlite3-dev >/dev/null 2>&1; then
  bash scripts/setup-deps.sh
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j"$(nproc)" --target plant-host palletmod consultaetq plantdb_cli

export ClientName=${ClientName:-DEMO}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running the screen offscreen for 5 seconds."
  QT_QPA_PLATFORM=offscreen exec "$BUILD_DIR/bin/plant-host" --exit-after 5000 "$@"
fi
exec "$BUILD_DIR/bin/plant-host" "$@"
