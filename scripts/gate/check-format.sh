#!/usr/bin/env bash
# Fails when the pinned clang-format (scripts/dev/deps.sh --analyse: 14) would
# change any C++ file of the tree (tracked, or new and not ignored), and names
# each place. `clang-format-14 -i FILE` applies the project's .clang-format to a file.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2

format=clang-format-$(bash scripts/dev/deps.sh --analyse)
mapfile -t fichiers < <(scripts/gate/cpp-files.sh)
((${#fichiers[@]})) || { echo "check-format: no C++ file found" >&2; exit 2; }
if ! "$format" --dry-run --Werror "${fichiers[@]}"; then
  echo "check-format: run $format -i on the files above" >&2
  exit 1
fi
echo "check-format: ${#fichiers[@]} files as $format writes them"
