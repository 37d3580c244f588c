#!/usr/bin/env bash
# Installs from Debian's packages what is missing (needs root or sudo only then):
#   bash scripts/setup-deps.sh           what building and running the screens needs (the main job)
#   bash scripts/setup-deps.sh --tests   that, and what the tests, benchmarks and fuzz targets add
# When everything is there it only asks dpkg, so it needs no root and no network.
set -euo pipefail

# Building and running the host, the plug-ins and the plantdb command. The CUPS client library is
# here, not with the tests: a build configured without it would print to no spooler queue, and
# adding it later would rebuild the device layer and everything on it.
build_run=(build-essential cmake ninja-build pkg-config
           qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev qt6-translations-l10n
           libsqlite3-dev libcups2-dev fonts-dejavu-core)
# The tests and benchmarks (GoogleTest, Google Benchmark, a CUPS scheduler for the spooler
# tests, a sound server for the sounds, PDF text for the reports), the style check and the
# fuzz targets (clang with libFuzzer).
tests=(libgtest-dev libgmock-dev libbenchmark-dev
       cups cups-bsd cups-client pulseaudio pulseaudio-utils poppler-utils sqlite3 file
       clang clang-format libclang-rt-14-dev libfuzzer-14-dev)

wanted=("${build_run[@]}")
case "${1:-}" in
  --tests) wanted+=("${tests[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup-deps: not a Debian system; install the equivalents of: ${wanted[*]}" >&2
  exit 0
fi
missing=()
for p in "${wanted[@]}"; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
