#!/usr/bin/env bash
# The thread sanitizer's run, by hand (not in CI: it needs a build of its own, and the
# instrumented programs run several times slower):
#     scripts/tsan.sh [test program...]
# Builds, with gcc's -fsanitize=thread in a build folder of its own (TSAN_BUILD_DIR, default
# build-tsan; TSAN_JOBS compile jobs, default 3), the test programs that start threads: the label
# worker's, the busy-database ones, the second copies, the stations that race for the write lock
# and the soak's short run (or the programs named). Runs them under CTest with the project's
# suppression file (tests/tsan.supp) and keeps every report in the build folder (tsan-logs/).
# Exits 1 when a program fails or when a report's stack reaches the project's own code; a report
# wholly inside Qt or the C library that the suppression file does not know yet is listed, and
# fails nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
TSAN_DIR=${TSAN_BUILD_DIR:-build-tsan}
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  programs=(
    labelworker_layout labelworker_worker labelworker_printing labelworker_tela labelworker_validacao
    labelworker_registros labelworker_impressora labels_transport grf_envio
    assembly_banco_ocupado enderecamento_tela_test labelprint_etiqueta plantdb_tests
    labelprint_segundavia labelprint_segundavia_tela assembly_segundavia labelprint_impressao
    labelprint_quantidade
    pallet_leitura_test pallet_boxes_alocacao labelprint_pallet
    soak_curto
  )
fi

cmake -S . -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=gcc \
  -DCMAKE_CXX_COMPILER=g++ -DPLANT_SANITIZE_THREAD=ON -DPLANT_BUILD_BENCH=OFF >&2
cmake --build "$TSAN_DIR" -j"${TSAN_JOBS:-3}" --target "${programs[@]}" >&2

logs="$root/$TSAN_DIR/tsan-logs"
rm -rf "$logs"
mkdir -p "$logs"
# exitcode=0: a report alone does not fail a program; the reports are judged below, by where
# their stacks go. die_after_fork=0: the host and the soak start their children through Qt,
# which forks a process that has threads.
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp log_path=$logs/tsan exitcode=0 die_after_fork=0 \
second_deadlock_stack=1 history_size=4"
pattern="^($(IFS='|'; echo "${programs[*]}"))\$"
tests_ok=1
(cd "$TSAN_DIR" && QT_QPA_PLATFORM=offscreen ctest -R "$pattern" --output-on-failure -j"${TSAN_TEST_JOBS:-2}" \
  --timeout 1800) || tests_ok=0

# One report runs from its WARNING line to its SUMMARY line. It reaches the project when one of
# its accesses (or of the locks of a lock-order report) was made by the project's own code: the
# first frame of that stack that is neither the sanitizer's runtime nor an inline function of a
# system header (a Qt or C++ library header: its caller decides) lies in a file of this tree,
# sources or what the build generated from them. Where a thread was started, a mutex made or the
# memory allocated does not decide: a race inside Qt on a thread that the project started, or in
# a call that the project made to Qt, is still Qt's.
shopt -s nullglob
project=0
outside=0
for f in "$logs"/tsan*; do
  while IFS=$'\t' read -r kind summary; do
    if [ "$kind" = project ]; then
      project=$((project + 1))
      echo "REPORT IN THE PROJECT'S CODE ($(basename "$f")): $summary"
    else
      outside=$((outside + 1))
      echo "report outside the project's code ($(basename "$f")): $summary"
    fi
  done < <(awk -v root="$root/" '
    /^WARNING: ThreadSanitizer:/ { inside = 1; ours = 0; access = 0; decided = 1; next }
    inside && /^SUMMARY: ThreadSanitizer:/ {
      sub(/^SUMMARY: ThreadSanitizer: /, "")
      print (ours ? "project" : "outside") "\t" $0
      inside = 0
      next
    }
    inside && /^ +#[0-9]+ / {
      if (!access || decided || /libsanitizer\/tsan|libtsan\.so| \/usr\/include\//) next
      decided = 1
      if (index($0, root)) ours = 1
      next
    }
    inside && /^ +[A-Za-z]/ {
      access = $0 !~ /^ +(Thread T[0-9]+|Mutex M[0-9]+ .*created at|Location is)/
      decided = 0
    }' "$f")
done
echo "thread sanitizer: $project report(s) in the project's code, $outside wholly outside it; logs in $logs"
[ "$tests_ok" = 1 ] || { echo "thread sanitizer: a test program failed" >&2; exit 1; }
[ "$project" = 0 ] || exit 1
echo "thread sanitizer: clean"
