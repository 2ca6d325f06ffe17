#!/usr/bin/env bash
# Static analysis of the project's own C++ files, run by `make check`:
#   scripts/gate/analyse.sh tidy    clang-tidy (of the pinned clang, scripts/dev/deps.sh
#                                   --analyse) with the checks listed in .clang-tidy
#   scripts/gate/analyse.sh clazy   clazy's Qt checks of levels 0 and 1
# Both read the compile commands of configure-only trees, build-analyse/ (the
# program, tests and benchmarks, with gcc's flags) and build-analyse-fuzz/ (the
# fuzz targets, with clang's), so each file is seen with the flags it is built
# with; nothing is compiled. Any finding fails the step.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2

outil=${1:-}
JOBS=${JOBS:-2}
LLVM=$(bash scripts/dev/deps.sh --analyse)
ARBRE=build-analyse
ARBRE_FUZZ=build-analyse-fuzz
# Our own headers, under whichever include folder of the build they were reached through.
ENTETES='/(solar|chart|app|tests|bench|fuzz|tools)/[^/]+\.h$'

configure() {
  mkdir -p "$ARBRE"
  if ! cmake -S . -B "$ARBRE" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSOLMARIN_WERROR=ON -DSOLMARIN_BENCH=ON >"$ARBRE/configure.log" 2>&1 ||
    ! cmake -S fuzz -B "$ARBRE_FUZZ" -G Ninja -DCMAKE_CXX_COMPILER="clang++-$LLVM" \
      -DSOLMARIN_WERROR=ON >>"$ARBRE/configure.log" 2>&1; then
    cat "$ARBRE/configure.log" >&2
    return 1
  fi
}

# fichiers TREE: the tree's C++ files that TREE compiles, as absolute paths.
fichiers() {
  local f
  while IFS= read -r f; do
    if grep -qF "\"file\": \"$PWD/$f\"" "$1/compile_commands.json"; then echo "$PWD/$f"; fi
  done < <(scripts/gate/cpp-files.sh)
}

# Prints what a tool said of one file, less clang's count of the warnings it
# hid in system headers and clazy 1.11's debugging lines ("Patching DeclRefExpr");
# fails when the tool failed or named a finding.
rapporte() {
  local rc=$1 sortie=$2
  sortie=$(grep -Ev '^([0-9]+ warnings? (and [0-9]+ errors? )?generated\.|Patching [A-Za-z]+)$' \
    <<<"$sortie")
  if [[ -n "$sortie" ]]; then printf '%s\n' "$sortie"; fi
  ((rc == 0)) && ! grep -qE 'warning:|error:' <<<"$sortie"
}

tidy_un() {
  local sortie rc=0
  sortie=$("clang-tidy-$LLVM" -p "$2" --quiet --header-filter="$ENTETES" "$1" 2>&1) || rc=$?
  rapporte "$rc" "$sortie"
}

# Tests and benchmarks register their cases through global objects (TEST,
# BENCHMARK): there non-pod-global-static flags the frameworks' design, and
# is left out; the program's own code keeps it.
clazy_un() {
  local checks=level0,level1 sortie rc=0
  case "$1" in
    "$PWD"/tests/* | "$PWD"/bench/* | "$PWD"/fuzz/*) checks+=,no-non-pod-global-static ;;
  esac
  sortie=$(clazy-standalone -p "$2" --checks="$checks" --header-filter="$ENTETES" \
    --ignore-dirs='^/usr/' "$1" 2>&1) || rc=$?
  rapporte "$rc" "$sortie"
}
export -f rapporte tidy_un clazy_un
export ENTETES LLVM

# analyse FUNCTION: runs FUNCTION FILE TREE on every file of both trees, JOBS at a time.
analyse() {
  local arbre statut=0
  for arbre in "$ARBRE" "$ARBRE_FUZZ"; do
    # shellcheck disable=SC2016 # $0, $1 and $2 are the inner shell's arguments
    fichiers "$arbre" | xargs -r -P "$JOBS" -I{} bash -c '"$0" "$1" "$2"' "$1" {} "$arbre" ||
      statut=1
  done
  return $statut
}

case "$outil" in
  tidy | clazy) ;;
  *)
    echo "usage: scripts/gate/analyse.sh tidy|clazy" >&2
    exit 2
    ;;
esac
configure || exit 1
n=$( (fichiers "$ARBRE"; fichiers "$ARBRE_FUZZ") | wc -l)
if analyse "${outil}_un"; then
  echo "analyse $outil: $n files, no finding"
else
  echo "analyse $outil: findings above, in the project's own code" >&2
  exit 1
fi
