#!/usr/bin/env bash
# The full gate, run by `make check` and by CI:
#   1. make test: the suite in build/;
#   2. the same suite built again with AddressSanitizer, UBSan and LeakSanitizer
#      (build-asan/), and that build started and closed on a real X server;
#   3. each libFuzzer target for FUZZ_SECONDS seconds (build-fuzz/);
#   4. build/solmarin started and closed on a real X server;
#   5. the Debian package built, validated, unpacked and started on X;
#   6. desktops as users run them: a DejaVu-only font set, dark palettes and
#      scaled screens (headless window tests), no display at all, the session's
#      signals on X, the chart swept pixel by pixel on a scaled X server, the
#      window moved between screens of different scales on X, Wayland
#      under weston's headless compositor, and picks on the chart under sway
#      at fractional scales (Debian 13 and later).
#   7. the program read over AT-SPI with pyatspi while the keyboard alone
#      does the job (tests/system/test_accessibilite.py);
#   8. the Orca screen reader's speech for each way of calculating, the
#      slider's value, the chart's description, chart keys and a drag, from its
#      debug log, with Orca on before the program, turned on while it runs,
#      and ended and started again while it runs (tests/system/test_orca.py,
#      orders avant, pendant and relance; the release stages run the
#      first two in their roots too, as ctest's label racine).
#   9. every C++ file as clang-format 14 writes it;
#   10. the include rules between solar/, chart/ and app/;
#   11. shellcheck on every shell script and pyflakes on every Python file,
#       found by name and by their #! line (scripts/gate/check-scripts.sh);
#   12. clang-tidy 14 and clazy (levels 0 and 1) without a finding;
#   13. the README's commands on fresh roots of Debian 13 and of Debian testing,
#       made with debootstrap, in a newcomer's order (make package first), the
#       system tests labelled racine there, the GNOME tests under
#       gnome-shell headless (ctest -L gnome), and the package
#       installed on other fresh roots and started on X
#       (scripts/gate/test-racine.sh SUITE); with RACINES_COMPLET=1, make
#       bench, the screenshot tool, every system test (ctest -L system),
#       GNOME's picks at every scale mutter offers and KDE's there, and
#       make check FUZZ_SECONDS=10 itself as a user with sudo on fresh roots
#       of Debian 12, 13 and testing (scripts/gate/test-utilisateur.sh). The roots'
#       downloads, and what make package installs, start in the background at
#       the beginning and are joined before these stages.
# Format and static analysis are pinned to one clang (scripts/dev/deps.sh
# --analyse: 14), so two clang-format versions never disagree; where apt does
# not offer it, those steps are reported as skipped. The fuzzers use the
# newest clang apt offers with its runtime (scripts/dev/deps.sh --llvm).
# Steps 1 and 2 build with warnings as errors (SOLMARIN_WERROR).
# Every step runs even when an earlier one failed; the summary lists each.
# A step that ran nothing fails: every ctest here and in the release stages
# runs with --no-tests=error, so a test renamed or dropped is not read as
# passed; each system test and each label a step names must have a test
# (ctest -N), and a system test whose pytest collected no test (its exit
# status 5, "no tests ran") fails its step whatever status reached ctest. A
# fuzz target without a seed folder fails the fuzzing step.
#
#   FUZZ_SECONDS=10 scripts/gate/check.sh     shorter fuzzing for a local run
#   RACINES_COMPLET=1 scripts/gate/check.sh   the longer run: every README command in the roots
#   ETAPES=REGEX scripts/gate/check.sh        only the steps whose names match REGEX (bash's =~),
#                                             such as ETAPES='^signals' or ETAPES=layering;
#                                             none matching is a failure
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2

FUZZ_SECONDS=${FUZZ_SECONDS:-60}
ETAPES=${ETAPES:-}
LLVM=$(bash scripts/dev/deps.sh --llvm)
ANALYSE_LLVM=$(bash scripts/dev/deps.sh --analyse)
BUILD=${BUILD:-build}
JOBS=2

# The gate's compilations go through ccache (scripts/dev/deps.sh check installs
# it), into one cache a user keeps on this machine, so that a run builds again
# only what changed since the last one, from whichever clone. Paths under the
# clone are hashed relative to it (base_dir) and the build folder's path is
# left out (hash_dir), so a fresh clone at another path finds the objects of
# the last. The flags are in the hash, -Werror with them, and a compilation
# that warns is cached with its warnings, which a hit prints again. Only the
# builds below use it: `make run` and `make test` outside the gate never do.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 \
    CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/solmarin/ccache}
fi

debut=$SECONDS
resume=()
echecs=0
sautes=0

# choisie NAME: the step NAME is one ETAPES asks for (all of them without it).
choisie() {
  [[ -z "$ETAPES" || "$1" =~ $ETAPES ]]
}

# etape NAME COMMAND...: runs one step and records its outcome and duration.
etape() {
  local nom=$1
  shift
  choisie "$nom" || return 0
  local t0=$SECONDS
  echo
  echo "=== $nom"
  local rc=0
  "$@" || rc=$?
  if ((rc == 0)); then
    resume+=("ok    $nom ($((SECONDS - t0)) s)")
  elif ((rc == 77)); then
    # A step that cannot run here (not root, say) exits 77 after one line saying why.
    resume+=("skip  $nom ($((SECONDS - t0)) s)")
    sautes=$((sautes + 1))
  else
    resume+=("FAIL  $nom ($((SECONDS - t0)) s)")
    echecs=$((echecs + 1))
  fi
}

# The release roots' stages: which suites, and whether the system tests
# labelled racine run there (--racine): Debian 13, the stable release, and
# Debian testing run them all. Both also run the GNOME tests under
# gnome-shell headless (--gnome), GNOME being Debian's default desktop: the
# picks at three scales mutter offers for one monitor, and the clipboard.
RACINES_SUITES=(trixie testing)
declare -A RACINES_OPTIONS=([trixie]="--racine --gnome" [testing]="--racine --gnome")
# make bench, scripts/dev/capture-ecran.sh and the whole ctest -L system in
# the roots, GNOME's picks at every scale mutter offers for two monitor sizes
# and KDE's (--kde): only in the longer run, as the benchmarks' own Release
# build and the other system tests (about 4 minutes more a stage) are too
# long for every run.
RACINES_COMPLET=${RACINES_COMPLET:-0}
if [[ "$RACINES_COMPLET" == 1 ]]; then
  for s in "${RACINES_SUITES[@]}"; do RACINES_OPTIONS[$s]+=" --complet"; done
  RACINES_OPTIONS[trixie]+=" --kde"
  # One package on every release apt installs it on: Debian 12's on Debian 13
  # and testing, Debian 13's on testing, through Orca and gnome-shell.
  RACINES_OPTIONS[trixie]+=" --paquets=bookworm"
  RACINES_OPTIONS[testing]+=" --paquets=bookworm,trixie"
fi
racines_journaux=$(mktemp -d)
declare -A racines_pids=()

# The roots' preparation, network and disk bound, runs in the background while
# the steps below use the processors; each stage joins its own. With ETAPES,
# a release stage asked for prepares its root itself.
if [[ $(id -u) -eq 0 && -z "$ETAPES" ]]; then
  for s in "${RACINES_SUITES[@]}"; do
    # shellcheck disable=SC2086 # an option or none
    scripts/gate/test-racine.sh --prepare ${RACINES_OPTIONS[$s]} "$s" >"$racines_journaux/$s.log" 2>&1 &
    racines_pids[$s]=$!
  done
fi

# racine SUITE: the stage of one suite, after its preparation.
racine() {
  local s=$1
  if [[ -n "${racines_pids[$s]:-}" ]]; then
    wait "${racines_pids[$s]}" || echo "racine-$s: the preparation failed; the stage tries again" >&2
    cat "$racines_journaux/$s.log"
  fi
  # shellcheck disable=SC2086 # an option or none
  scripts/gate/test-racine.sh ${RACINES_OPTIONS[$s]} "$s"
}

suite() {
  make test BUILD="$BUILD" CMAKE_ARGS="-DSOLMARIN_WERROR=ON"
}

# Sanitizer settings for the steps that run the sanitized build. Leaks are
# findings; the suppressions name only Qt's and the system's own. Their path
# is taken here, in the clone's root: the suite's step calls this from
# build-asan/.
SUPPRESSIONS_LSAN=$PWD/tests/lsan.supp
avec_sanitizers() {
  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
    LSAN_OPTIONS=suppressions="$SUPPRESSIONS_LSAN":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$@"
}

sanitizers() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLMARIN_SANITIZE=ON \
    -DSOLMARIN_WERROR=ON &&
    avec_sanitizers cmake --build build-asan -j"$JOBS" &&
    (cd build-asan && avec_sanitizers ctest --no-tests=error --output-on-failure -LE '^system$')
}

x11_sanitizers() {
  avec_sanitizers /usr/bin/python3 -m pytest --build=build-asan tests/system/test_x11.py
}

# Runs one fuzz target; its log goes to build-fuzz/logs/<target>.log.
fuzz_un() {
  local cible=$1
  local nom=${cible#fuzz_}
  mkdir -p "build-fuzz/corpus/$nom" build-fuzz/artefacts
  # New inputs go to the build's own corpus; the committed seeds are only read.
  "build-fuzz/$cible" -max_total_time="$FUZZ_SECONDS" -timeout=10 -max_len=1024 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artefacts/$nom-" \
    "build-fuzz/corpus/$nom" "fuzz/corpus/$nom" >"build-fuzz/logs/$cible.log" 2>&1
}

fuzzers() {
  cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER="clang++-$LLVM" -DSOLMARIN_WERROR=ON &&
    cmake --build build-fuzz -j"$JOBS" || return 1
  mkdir -p build-fuzz/logs
  local cibles=() c
  for c in build-fuzz/fuzz_*; do
    [[ -x "$c" ]] || continue
    # A target renamed without its seeds would otherwise be left out unseen.
    if [[ ! -d "fuzz/corpus/${c#build-fuzz/fuzz_}" ]]; then
      echo "${c#build-fuzz/} has no seed folder fuzz/corpus/${c#build-fuzz/fuzz_}/" >&2
      return 1
    fi
    cibles+=("${c#build-fuzz/}")
  done
  ((${#cibles[@]})) || { echo "no fuzz target built" >&2; return 1; }

  # One target per core at a time.
  local -A pids=()
  local statut=0
  for c in "${cibles[@]}"; do
    while ((${#pids[@]} >= JOBS)); do
      attend_fuzz pids || statut=1
    done
    echo "fuzzing $c for ${FUZZ_SECONDS} s"
    fuzz_un "$c" &
    pids[$!]=$c
  done
  while ((${#pids[@]})); do
    attend_fuzz pids || statut=1
  done
  return $statut
}

# Waits for one running target, reports it, and forgets its pid.
attend_fuzz() {
  local -n encours=$1
  local pid='' rc=0
  wait -n -p pid "${!encours[@]}" || rc=$?
  local c=${encours[$pid]}
  unset "encours[$pid]"
  local log="build-fuzz/logs/$c.log"
  if ((rc == 0)); then
    echo "ok   $c: $(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs"
    return 0
  fi
  echo "FAIL $c (status $rc); end of $log:" >&2
  tail -n 40 "$log" >&2
  echo "The input is saved under build-fuzz/artefacts/; add it to the tests in tests/." >&2
  return 1
}

# pytest_vide LOG: LOG holds a pytest run's closing line that counts no test
# run ("no tests ran", or only deselected ones: pytest's exit status 5), with
# or without ctest's "N: " before it.
pytest_vide() {
  grep -E '^([0-9]+: )?(=+ )?[^=]* in [0-9]+\.[0-9]+s( \([^)]*\))?( =+)?$' "$1" |
    grep -Evq '\b[0-9]+ (passed|failed|skipped|xfailed|xpassed|errors?)\b'
}

# nombre_tests CTEST_ARGS...: how many tests of $BUILD ctest selects with them.
nombre_tests() {
  local n
  n=$(cd "$BUILD" && ctest -N "$@" | sed -n 's/^Total Tests: //p')
  echo "${n:-0}"
}

# systeme NAME...: the system tests system.NAME, as ctest runs them (ctest -L
# system lists them; tests/CMakeLists.txt gives their commands). It fails when
# one of the names has no test (a test renamed or dropped) and when a pytest
# they run collected nothing, whatever its status said. A test that skips
# itself here (its tools or its Qt are not on this release) is reported as
# skipped, not as passed.
systeme() {
  local journal rc=0 motif nom
  motif="^system\.($(IFS='|' && echo "$*"))\$"
  for nom in "$@"; do
    if (($(nombre_tests -R "^system\.$nom\$") != 1)); then
      echo "no system test is named system.$nom (tests/CMakeLists.txt names them)" >&2
      return 1
    fi
  done
  journal=$(mktemp)
  (cd "$BUILD" && ctest --no-tests=error --output-on-failure --verbose -R "$motif") 2>&1 | tee "$journal"
  rc=${PIPESTATUS[0]}
  if pytest_vide "$journal"; then
    echo "system tests $*: pytest ran no test" >&2
    rc=1
  elif ((rc == 0)) && grep -q '(Skipped)' "$journal"; then
    rc=77
  fi
  rm -f "$journal"
  return "$rc"
}

# The window tests that run it under other fonts, palettes and scales; each
# label must still have tests.
bureaux() {
  local l
  for l in polices palette echelle demarrage; do
    if (($(nombre_tests -L "^$l\$") == 0)); then
      echo "no test has the label $l" >&2
      return 1
    fi
  done
  (cd "$BUILD" && ctest --no-tests=error --output-on-failure -L '^(polices|palette|echelle|demarrage)$')
}


etape "make test" suite
etape "sanitizers: test suite (build-asan)" sanitizers
etape "sanitizers: start and close on X (build-asan)" x11_sanitizers
etape "fuzzing, ${FUZZ_SECONDS} s a target (build-fuzz)" fuzzers
etape "start and close on X ($BUILD)" systeme x11
etape "the system tests' pixel grid: the program's own at every scale" systeme grille
etape "package: validators, unpacked and started on X" scripts/gate/check-package.sh "$BUILD"
etape "desktops: DejaVu only, dark palettes, scales 1 to 3 by 0.05 and the thirds (headless)" bureaux
etape "GTK's dark Adwaita on X: contrast of every text" systeme palette-gtk
etape "no display: one line, exit status 1" systeme sans-affichage
etape "signals: SIGTERM, SIGINT, SIGHUP close the window on X" systeme signaux
etape "scaled X server (QT_SCREEN_SCALE_FACTORS, Xft.dpi): one marker, under the pointer, after a drag and keys" systeme echelle-x11
etape "screens of scales 1, 1.5 and 2 on X: the window moved while it runs" systeme ecrans-x11
etape "Wayland: weston headless, up and exit 0 on SIGTERM" systeme wayland
etape "Wayland's fractional scales: sway headless, picks through wayvnc (Debian 13 and later; skips on 12)" systeme wayland-echelle
etape "accessibility: AT-SPI tree and keyboard-only run ($BUILD)" systeme accessibilite
etape "accessibility: what Orca says, on before the program, turned on and restarted while it runs ($BUILD)" \
  systeme orca orca-pendant orca-relance
etape "clipboard on X: Qt's texts in French, the chart's menu, xclip's picture and line" systeme presse-papiers-x11
etape "clipboard on Wayland: sway headless, the chart's menu, wl-paste's picture and line" systeme presse-papiers-wayland
# analyse NAME TOOL COMMAND...: a format or analysis step, skipped where the
# pinned clang's TOOL is not installed (deps.sh check installs it where apt offers it).
analyse() {
  local nom=$1 outil=$2
  shift 2
  choisie "$nom" || return 0
  if ! command -v "$outil" >/dev/null; then
    resume+=("skip  $nom ($outil is not offered here: pinned to clang $ANALYSE_LLVM)")
    sautes=$((sautes + 1))
    return
  fi
  etape "$nom" "$@"
}

analyse "format: clang-format $ANALYSE_LLVM changes no file" "clang-format-$ANALYSE_LLVM" scripts/gate/check-format.sh
etape "layering: solar/ without Qt or chart/ app/, chart/ without Widgets or app/, the window known only to itself, no include loop in app/" \
  scripts/gate/check-layers.sh
etape "scripts: shellcheck finds nothing in any shell script, pyflakes nothing in any Python file" \
  scripts/gate/check-scripts.sh
analyse "clang-tidy $ANALYSE_LLVM: no finding (build-analyse)" "clang-tidy-$ANALYSE_LLVM" scripts/gate/analyse.sh tidy
analyse "clazy level 0 and 1: no finding (build-analyse)" clazy-standalone scripts/gate/analyse.sh clazy
etape "Debian 13: the README's commands in a fresh root, make package first, its racine system tests, the .deb installed and started on X" \
  racine trixie
etape "Debian testing: the README's commands in a fresh root, make package first, its racine system tests, the .deb installed and started on X" \
  racine testing

# The longer run's last stage: the README's make check FUZZ_SECONDS=10 as a
# user with sudo on fresh roots of every release the README names, side by
# side (each in a network namespace of its own); skipped as the release
# stages are when not root.
UTILISATEURS_SUITES=(bookworm trixie testing)
utilisateurs() {
  local s statut=0 sautes_u=0
  local -A pids=()
  for s in "${UTILISATEURS_SUITES[@]}"; do
    scripts/gate/test-utilisateur.sh "$s" >"$racines_journaux/utilisateur-$s.log" 2>&1 &
    pids[$s]=$!
  done
  for s in "${UTILISATEURS_SUITES[@]}"; do
    local rc=0
    wait "${pids[$s]}" || rc=$?
    cat "$racines_journaux/utilisateur-$s.log"
    if ((rc == 77)); then
      sautes_u=$((sautes_u + 1))
    elif ((rc != 0)); then
      statut=1
    fi
  done
  ((statut == 0 && sautes_u == ${#UTILISATEURS_SUITES[@]})) && return 77
  return $statut
}
if [[ "$RACINES_COMPLET" == 1 ]]; then
  etape "make check FUZZ_SECONDS=10 as a user with sudo, in fresh roots of Debian 12, 13 and testing" utilisateurs
fi
wait
rm -rf "$racines_journaux"

if ((${#resume[@]} == 0)); then
  echo "check: no step's name matches ETAPES=$ETAPES" >&2
  exit 1
fi

echo
echo "=== summary"
printf '%s\n' "${resume[@]}"
echo "total $((SECONDS - debut)) s"
[[ -z "$ETAPES" ]] || echo "only the steps whose names match ETAPES=$ETAPES"
echo "check: $((${#resume[@]} - echecs - sautes)) passed, $echecs failed, $sautes skipped"
((echecs == 0))
