#!/usr/bin/env bash
# Refuses a tree that clang-format would reformat: every C++ source keeps the style of
# .clang-format. Start from anywhere inside the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is missing (scripts/setup-deps.sh installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
else
  find . -path ./build -prune -o -path ./build-fuzz -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 \
    | xargs -0 clang-format --dry-run -Werror
fi
echo "style: every C++ source is as clang-format writes it"
