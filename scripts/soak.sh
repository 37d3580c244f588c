#!/usr/bin/env bash
# A plant's shift on this machine, by hand (never in CI: it runs for as long as it is asked):
#     scripts/soak.sh [stations] [minutes] [plant-soak options...]
# (default 20 stations for 10 minutes at the plant's pace; e.g. `scripts/soak.sh 20 10 --rate 10`
# for ten times the pace, `--kill-after 60` to kill a weighing station a minute in, `--folder DIR`
# to keep the plant file, the stations' journals and what their printers received). Builds
# plant-soak first. Prints one figure a line and the summary last; exits 1 when a figure that
# must be zero is not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
stations=${1:-20}
minutes=${2:-10}
shift $(( $# < 2 ? $# : 2 ))
if [ ! -f "$BUILD_DIR/build.ninja" ] && [ ! -f "$BUILD_DIR/Makefile" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" --target plant-soak -j"$(nproc)" >&2
exec "$BUILD_DIR/bin/plant-soak" --stations "$stations" --minutes "$minutes" "$@"
