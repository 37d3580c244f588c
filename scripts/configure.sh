#!/usr/bin/env bash
# The one configuration of the build folder, shared by the main job (run-demo.sh) and the tests
# (test.sh), so that neither rebuilds what the other built. Tests and benchmarks join the build
# when their libraries are installed (setup-deps.sh --tests).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANT_WERROR=ON "$@"
