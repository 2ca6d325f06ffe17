#!/usr/bin/env bash
# Prints the C++ files of the tree, one a line, relative to its root: those
# git tracks and new ones it does not ignore, that exist on disk. The format,
# layering and analysis steps all read this list, so a new file is checked
# before it is even committed. Outside a git checkout (an unpacked source
# archive), every .cpp and .h outside the build trees.
set -euo pipefail
cd "$(dirname "$0")/../.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'
else
  find . -path './build*' -prune -o -path './.git' -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n'
fi | sort -u |
  while IFS= read -r f; do
    if [[ -f "$f" ]]; then printf '%s\n' "$f"; fi
  done
