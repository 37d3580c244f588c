#!/usr/bin/env bash
# Builds the project and runs every test (CTest). Start from the repository's top folder.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# One style: a change that clang-format would reformat is refused before anything is built.
bash scripts/check-format.sh
# The main job's configuration, again: what run-demo.sh built is not built twice, and the tests
# and benchmarks join it now that their libraries are here.
bash scripts/configure.sh
cmake --build "$BUILD_DIR" -j"$(nproc)"
# A CUPS queue for the printer tests, when cupsd can be started here.
bash scripts/cups-test-queue.sh || echo "no CUPS queue: the spooler tests will skip"
(cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 600)

# The installed program: a staged install, the installed host's smoke run on a fresh demo plant,
# and the Debian package.
BUILD_DIR="$BUILD_DIR" bash scripts/install-check.sh

# The fuzz targets, a few seconds each, in a clang build of their own that compiles only the
# parsers' libraries.
if command -v clang++ >/dev/null 2>&1; then
  fuzz_dir=$(PLANT_WERROR=ON FUZZ_SECONDS=10 FUZZ_RUNS=200000 bash scripts/fuzz-build.sh | tail -n1)
  (cd "$fuzz_dir" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
else
  echo "no clang++: the fuzz targets are skipped (they need clang; scripts/setup-deps.sh installs it)"
fi

# What the build folder takes on disk, for whoever keeps one on a station or a laptop.
du -sh "$BUILD_DIR" | sed 's/^/build folder: /'
