#!/usr/bin/env bash
# Prints the C++ files of the tree, one a line, relative to its root: those
# git tracks and new ones it does not ignore, that exist on disk. The format,
# layering and analysis steps all read this list, so a new file is checked
# before it is even committed.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u |
  while IFS= read -r f; do
    if [[ -f "$f" ]]; then printf '%s\n' "$f"; fi
  done
