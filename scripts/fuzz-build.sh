#!/usr/bin/env bash
# Configures and builds the fuzz targets in a clang build folder of their own (PLANT_FUZZ), with
# each CTest run of a target bounded to FUZZ_SECONDS seconds and FUZZ_RUNS inputs (-1: no bound).
# PLANT_WERROR=ON makes warnings errors (scripts/test.sh sets it). Used by scripts/test.sh and
# scripts/fuzz.sh; prints the build folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_DIR=${FUZZ_BUILD_DIR:-${BUILD_DIR:-build}-fuzz}
cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPLANT_FUZZ=ON \
  -DPLANT_FUZZ_SECONDS="${FUZZ_SECONDS:-10}" -DPLANT_FUZZ_RUNS="${FUZZ_RUNS:-200000}" \
  -DPLANT_WERROR="${PLANT_WERROR:-OFF}" >&2
cmake --build "$FUZZ_DIR" -j"${FUZZ_BUILD_JOBS:-$(nproc)}" >&2
echo "$FUZZ_DIR"
