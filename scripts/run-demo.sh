#!/usr/bin/env bash
# The main job: installs what is missing (the first time only), builds, and opens a screen
# through the host on the demo plant database (created and seeded on first run), working as the
# demo station ESTACAO07, whose barcode reader is the keyboard: the pallet screen, or the one the
# host's arguments name (--export Ex_F_ImpressaoEtiquetas for the production exit). Another
# station: ClientName=DEMO in front. Without a display the screen runs offscreen for a few
# seconds, as a smoke run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

# What the build of the screens needs, by the names of the packages that hold it.
needed=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev
        libsqlite3-dev libgtest-dev libgmock-dev)
missing() {
  command -v dpkg-query >/dev/null 2>&1 || return 1 # not Debian: the build says what it lacks
  local p
  for p in "${needed[@]}"; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] || return 0
  done
  return 1
}
if missing; then
  bash scripts/setup-deps.sh
fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j"$(nproc)" --target plant-host palletmod consultaetq plantdb_cli

export ClientName=${ClientName:-ESTACAO07}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running the screen offscreen for 5 seconds."
  QT_QPA_PLATFORM=offscreen exec "$BUILD_DIR/bin/plant-host" --exit-after 5000 "$@"
fi
exec "$BUILD_DIR/bin/plant-host" "$@"
