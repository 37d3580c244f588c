#!/usr/bin/env bash
# Runs the fuzz targets for longer than the test suite does, by hand:
#     scripts/fuzz.sh [seconds-per-target] [name-regex]
# (default 300 seconds, every target). At most FUZZ_JOBS targets run at once (default 2). Each
# target goes on from what it found before (<fuzz build>/tests/fuzz/corpus/<target>); a crash
# is kept in <fuzz build>/tests/fuzz/artifacts/<target>/. Ends with the inputs run per target.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "no clang++ here: the fuzz targets need clang (scripts/setup-deps.sh installs it)" >&2
  exit 1
fi
seconds=${1:-300}
filter=${2:-.}
fuzz_dir=$(FUZZ_SECONDS="$seconds" FUZZ_RUNS=-1 bash scripts/fuzz-build.sh | tail -n1)

status=0
(cd "$fuzz_dir" && ctest -L fuzz -R "$filter" -j"${FUZZ_JOBS:-2}" --timeout $((seconds + 300))) || status=$?

# The figures of each run, from CTest's log of it.
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     /stat::number_of_executed_units:/ { printf "%-24s %12d inputs\n", name, $2 }' \
  "$fuzz_dir/Testing/Temporary/LastTest.log"
find "$fuzz_dir/tests/fuzz/artifacts" -type f -printf 'found: %p\n'
exit "$status"
