#!/usr/bin/env bash
# Fails when shellcheck finds anything in a shell script of the tree, or
# pyflakes in a Python file, and names each place. The files are those git
# tracks and new ones it does not ignore (outside a git checkout, every file
# outside the build trees), taken by their name (.sh, .bash, .py) or, for a
# name without those, by their first line (#! naming bash, sh, dash or
# python), so a script added anywhere, with or without an extension, is
# checked before it is even committed.
#
#   scripts/gate/check-scripts.sh --list   prints each file found and its kind
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2

liste=non
[[ "${1:-}" == --list ]] && liste=oui

candidats() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -path './build*' -prune -o -path './.git' -prune -o -type f -printf '%P\n'
  fi | sort -u
}

# genre FILE: prints shell, python or nothing.
genre() {
  local f=$1 premiere
  case $f in
    *.sh | *.bash)
      echo shell
      return
      ;;
    *.py)
      echo python
      return
      ;;
  esac
  IFS= read -r premiere <"$f" 2>/dev/null || return 0
  if [[ "$premiere" =~ ^#!.*[/\ ](bash|sh|dash)([[:space:]]|$) ]]; then
    echo shell
  elif [[ "$premiere" =~ ^#!.*[/\ ]python[0-9.]*([[:space:]]|$) ]]; then
    echo python
  fi
}

coquilles=()
pythons=()
while IFS= read -r f; do
  [[ -f "$f" && ! -L "$f" ]] || continue
  case $(genre "$f") in
    shell) coquilles+=("$f") ;;
    python) pythons+=("$f") ;;
  esac
done < <(candidats)

if [[ "$liste" == oui ]]; then
  printf 'shell  %s\n' "${coquilles[@]}"
  printf 'python %s\n' "${pythons[@]}"
  exit 0
fi

# A step that found nothing to check has proved nothing.
((${#coquilles[@]})) || { echo "check-scripts: no shell script found" >&2; exit 2; }
((${#pythons[@]})) || { echo "check-scripts: no Python file found" >&2; exit 2; }

statut=0
# -x follows the files a script sources, where it can name them.
if ! shellcheck -x "${coquilles[@]}"; then
  echo "check-scripts: shellcheck found the above in the shell scripts" >&2
  statut=1
fi
if ! pyflakes3 "${pythons[@]}"; then
  echo "check-scripts: pyflakes found the above in the Python files" >&2
  statut=1
fi
((statut == 0)) &&
  echo "check-scripts: ${#coquilles[@]} shell scripts without a shellcheck finding, ${#pythons[@]} Python files without a pyflakes one"
exit $statut
