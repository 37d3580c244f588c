#!/usr/bin/env bash
# Installs the build and test dependencies from Debian's packages (needs root or sudo).
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-serialport-dev libgl-dev qt6-translations-l10n \
  `# building and running: the station's sounds play through Qt Multimedia` \
  qt6-multimedia-dev \
  `# tests only: a sound server of the tests' own with a null sink, and its recorder` \
  pulseaudio pulseaudio-utils \
  libsqlite3-dev sqlite3 \
  libgtest-dev libgmock-dev libbenchmark-dev \
  clang clang-format libclang-rt-14-dev libfuzzer-14-dev \
  libcups2-dev cups cups-bsd cups-client \
  fonts-dejavu-core poppler-utils \
  file
