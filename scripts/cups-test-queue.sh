#!/usr/bin/env bash
# Starts cupsd when it is not running, so the spooler tests have a scheduler to talk to.
# The tests create and remove their own raw queues.
set -uo pipefail
command -v cupsd >/dev/null 2>&1 || exit 1
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  if [ "$(id -u)" = 0 ]; then
    (cupsd || /usr/sbin/cupsd) >/dev/null 2>&1 || true
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      lpstat -r 2>/dev/null | grep -q "is running" && break
      sleep 0.5
    done
  fi
fi
lpstat -r 2>/dev/null | grep -q "is running"
