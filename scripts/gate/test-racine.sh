#!/usr/bin/env bash
# The README's commands on a fresh Debian root of one suite (trixie, testing,
# bookworm...), and its package as a user installs it:
#   1. a minbase root made with debootstrap from deb.debian.org, with git and
#      make only (made once, then reused: RACINES/SUITE-minbase);
#   2. in a fresh copy of it (RACINES/SUITE-build, made again each run), the
#      checkout at HEAD (git archive) runs the README's commands in a
#      newcomer's order: `make package` first, before anything has installed
#      the test tools, then `cmake --install build --prefix ~/.local`, `make
#      run`, which must end with the program's one line for a machine without
#      display, and `make test`, all with warnings as errors as in the rest of
#      the gate; what each installed is counted against the minbase; with
#      --complet, `make bench` and `scripts/dev/capture-ecran.sh` too;
#   3. with --racine, there too: `scripts/dev/deps.sh systeme`, the build
#      again (the system tests' helpers need Xlib), and `ctest -L racine`, the
#      system tests that must also pass on this release (--racine=REGEX: only
#      those whose names match REGEX); with --complet, the README's `ctest -L
#      system` instead, every system test but those labelled gnome;
#      with --gnome, gnome-shell there too (`scripts/dev/deps.sh gnome`) and
#      `ctest -L gnome`: picks on the chart under gnome-shell at three of the
#      scales mutter offers for 1920x1080 (1.5, the largest fractional one
#      and 2), with --complet at every scale it offers for two monitor sizes;
#      with --kde, kwin_wayland there too (`scripts/dev/deps.sh kde`) and
#      `ctest -L kde`: picks on the chart under kwin_wayland at the scales
#      KDE offers (eight of them, with --complet every one), read back from
#      the date field and the screen;
#   3b. with --paquets=LIST (and --racine --gnome), the packages of other
#      releases as a user who installs one package everywhere gets them: each
#      entry of the comma-separated LIST is a .deb file, or a suite whose
#      `make package` runs in a root of its own (RACINES/SUITE-paquet, made
#      from RACINES/SUITE-minbase); each package is installed with apt in the
#      build root, which has the tools of the system tests by then, and its
#      /usr/bin/solmarin goes through Orca in two start orders (Orca first;
#      Orca turned on while the program runs, which then turns its bridge on
#      itself), the slider's half spoken before the results, and through
#      gnome-shell's picks on the chart at 1.5;
#   4. a second fresh copy of the minbase root installs that .deb with apt,
#      without recommends, so its dependencies alone must bring Qt, the X11
#      platform plugin and the fonts; the program there starts on a private
#      Xvfb display of this machine, reports the fit of its texts
#      (QT_LOGGING_RULES=solmarin.textes.info=true) with no text cut and the
#      face it asks for (Liberation Sans), the chart's letters and numbers in
#      it too (bold), and maps its window
#      (RACINES/SUITE-ecran.png is the picture of it);
#   5. with Qt's GTK theme added there, the desktop's theme switched between
#      Adwaita and Adwaita-dark over XSETTINGS while the program runs, each
#      way: the hints and the arrow must stay readable on the new face.
# With --prepare, only what waits on the network and the disk: the minbase
# root, the build root with what `make package` installs, and what the later
# commands would install only downloaded (`make test`'s; with --complet, `make
# bench`'s; with --racine, the system tests' tools, installed in the stage
# after `make test`), and the installation root copied, its package lists
# read and its theme packages downloaded.
# check.sh runs it in the background while its own builds use the processors;
# the stage itself then finds all of it done.
# Every mount is undone on exit. Needs root (debootstrap, chroot, mount); run
# by anyone else, it says so and exits 77, which check.sh reports as skipped.
#
#   scripts/gate/test-racine.sh [--prepare] [--racine[=REGEX]] [--gnome] [--kde] [--complet] [--paquets=LIST] SUITE
#       RACINES defaults to /var/tmp/solmarin-racines; CACHE_APT (the shared
#       download cache) to RACINES/apt-archives, one folder a suite in it.
set -euo pipefail
cd "$(dirname "$0")/../.."

preparer=non
racine=non
gnome=non
kde=non
complet=non
paquets=()
selection=()
while [[ "${1:-}" == --* ]]; do
  case $1 in
    --prepare) preparer=oui ;;
    --racine) racine=oui ;;
    --racine=*)
      racine=oui
      selection=(-R "${1#--racine=}")
      ;;
    --complet) complet=oui ;;
    --gnome) gnome=oui ;;
    --kde) kde=oui ;;
    --paquets=*) IFS=, read -ra paquets <<<"${1#--paquets=}" ;;
    *)
      echo "usage: scripts/gate/test-racine.sh [--prepare] [--racine[=REGEX]] [--gnome] [--kde] [--complet] [--paquets=LIST] SUITE" >&2
      exit 2
      ;;
  esac
  shift
done
SUITE=${1:?usage: scripts/gate/test-racine.sh [--prepare] [--racine[=REGEX]] [--gnome] [--kde] [--complet] [--paquets=LIST] SUITE}
nom=racine-$SUITE
if ((${#paquets[@]})) && [[ "$racine" != oui || "$gnome" != oui ]]; then
  echo "$nom: --paquets needs --racine and --gnome: their tools hear and see the packages" >&2
  exit 2
fi

[[ $(id -u) -eq 0 ]] || { echo "$nom: skipped, needs root (debootstrap, chroot, mount)" >&2; exit 77; }
for outil in debootstrap chroot git Xvfb xwininfo import xsettingsd python3; do
  command -v "$outil" >/dev/null || { echo "$nom: $outil is missing (scripts/dev/deps.sh check)" >&2; exit 2; }
done
RACINES=${RACINES:-/var/tmp/solmarin-racines}
# One cache a suite: the suites' packages differ, and two suites' apt runs
# side by side never wait on each other's lock.
export CACHE_APT=${CACHE_APT:-$RACINES/apt-archives}/$SUITE
base="$RACINES/$SUITE-minbase"
construction="$RACINES/$SUITE-build"
installation="$RACINES/$SUITE-installation"
# Written once the installation root is ready, so that the stage after a
# --prepare does not make it again; the same for the build root.
pret="$RACINES/$SUITE-installation.prete"
construction_prete="$RACINES/$SUITE-build.prete"

tmp=$(mktemp -d)
export TITRE=Solmarin
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
# shellcheck source=scripts/gate/lib-racine.sh
. scripts/gate/lib-racine.sh
trap 'demonte_racines; nettoie_x11' EXIT

# The build root's compilations go through ccache, into a cache of the suite
# that this machine keeps across runs (RACINES/ccache/SUITE): the checkout is
# always /root/solmarin, so a run compiles again only what changed since the
# last. --prepare installs ccache there after what make package installs; it
# brings no compiler, header or library that a build could find.
CACHE_CCACHE=$RACINES/ccache/$SUITE
avec_ccache='if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR=/var/cache/solmarin-ccache; fi;'

# dans COMMAND LOG WHAT: COMMAND in the build root, its output in LOG; on
# failure, the end of LOG and a line saying WHAT failed.
dans() {
  if ! dans_racine "$construction" "$avec_ccache $1" >"$2" 2>&1; then
    tail -n 60 "$2" >&2
    echo "FAIL $nom: $3" >&2
    return 1
  fi
}

t0=$SECONDS
echo "$nom: minbase root $base"
racine_minimale "$SUITE" "$base"
# A fresh build root each run, so that nothing a previous run installed (the
# test tools) helps the README's first command; one made by --prepare serves
# the stage after it.
if [[ "$preparer" == oui || ! -f "$construction_prete" ]]; then
  copie_racine "$SUITE" "$base" "$construction"
fi
rm -f "$construction_prete"
monte_racine "$construction"
mkdir -p "$CACHE_CCACHE" "$construction/var/cache/solmarin-ccache"
mount --bind "$CACHE_CCACHE" "$construction/var/cache/solmarin-ccache"
montages+=("$construction/var/cache/solmarin-ccache")
rm -rf "$construction/root/solmarin"
mkdir -p "$construction/root/solmarin"
git archive HEAD | tar -x -C "$construction/root/solmarin"
echo "$nom: build root ready in $((SECONDS - t0)) s"

if [[ "$preparer" == oui ]]; then
  t0=$SECONDS
  # What make package installs itself; then only downloaded: what the later
  # commands install, the system tests' tools included, so that the stage
  # installs each in the newcomer's order and nothing is in the root before
  # make package that it did not ask for.
  telecharges=(test)
  [[ "$complet" == oui ]] && telecharges+=(bench)
  [[ "$racine" == oui ]] && telecharges+=(systeme)
  [[ "$gnome" == oui ]] && telecharges+=(gnome)
  [[ "$kde" == oui ]] && telecharges+=(kde)
  dans "cd /root/solmarin && bash scripts/dev/deps.sh package &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ccache &&
    for but in ${telecharges[*]}; do
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -d --no-install-recommends \
        \$(bash scripts/dev/deps.sh --list \$but) || exit 1; done" \
    "$tmp/paquets.log" "the packages of make package, and the later ones' downloaded, in $construction"
  touch "$construction_prete"
  echo "$nom: build root: $(installe_depuis "$base" "$construction") installed, in $((SECONDS - t0)) s"
  t0=$SECONDS
  rm -f "$pret"
  copie_racine "$SUITE" "$base" "$installation"
  monte_racine "$installation"
  dans_racine "$installation" 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install \
    -y -qq -d --no-install-recommends qt6-gtk-platformtheme gnome-themes-extra' >"$tmp/installation.log" 2>&1 || {
    tail -n 30 "$tmp/installation.log" >&2
    echo "FAIL $nom: the installation root's package lists" >&2
    exit 1
  }
  touch "$pret"
  echo "$nom: installation root ready in $((SECONDS - t0)) s"
  exit 0
fi

# make package first, as a newcomer who wants the package does: it must need
# nothing that only the tests need. The proof holds only while nothing has
# asked for the suite's or the system tests' tools in the root yet (what
# make package's own packages depend on may be there).
t0=$SECONDS
# shellcheck disable=SC2016 # expanded in the root
avant_package=$(dans_racine "$construction" 'cd /root/solmarin &&
  for but in test bench systeme; do bash scripts/dev/deps.sh --list $but; done | sort -u >/tmp/outils &&
  bash scripts/dev/deps.sh --list package | sort -u | comm -23 /tmp/outils - >/tmp/outils-seuls &&
  apt-mark showmanual | sort -u | comm -12 /tmp/outils-seuls -' | tr '\n' ' ')
if [[ -n "$avant_package" ]]; then
  echo "FAIL $nom: asked for in the build root before make package: $avant_package" >&2
  exit 1
fi
dans 'cd /root/solmarin && make package CMAKE_ARGS=-DSOLMARIN_WERROR=ON' "$tmp/package.log" \
  "make package, the first command, in $construction"
debs=("$construction"/root/solmarin/build/solmarin_*.deb)
[[ -f "${debs[0]}" ]] || { echo "FAIL $nom: no .deb made" >&2; exit 1; }
# shellcheck disable=SC2016 # expanded in the root
versions=$(dans_racine "$construction" 'dpkg-query -W -f="Qt \${Version}" qt6-base-dev; g++ -dumpfullversion | sed "s/^/, GCC /"' |
  tr -d '\n')
echo "ok   $nom: make package first, without the test tools, in $((SECONDS - t0)) s: ${debs[0]##*/} ($versions;" \
  "$(installe_depuis "$base" "$construction") installed since the minbase)"

# The README's other way to install it, into the user's own folders.
dans 'cd /root/solmarin && cmake --install build --prefix ~/.local &&
  test -x ~/.local/bin/solmarin &&
  test -f ~/.local/share/applications/io.github.solmarin.solmarin.desktop' "$tmp/install.log" \
  "cmake --install build --prefix ~/.local"
echo "ok   $nom: cmake --install build --prefix ~/.local: $(grep -c '^-- Installing' "$tmp/install.log") files"

# make run, which finds the program built: with no display here, it ends with
# the program's one line and status 1.
t0=$SECONDS
dans_racine "$construction" 'cd /root/solmarin && make run CMAKE_ARGS=-DSOLMARIN_WERROR=ON' \
  >"$tmp/run.log" 2>&1 || true
ligne=$(grep -m1 'ouvrir un affichage graphique' "$tmp/run.log" || true)
if [[ -z "$ligne" ]]; then
  tail -n 60 "$tmp/run.log" >&2
  echo "FAIL $nom: make run did not end with the program's line for no display" >&2
  exit 1
fi
echo "ok   $nom: make run in $((SECONDS - t0)) s ($(installe_depuis "$base" "$construction") installed): $ligne"

t0=$SECONDS
dans 'cd /root/solmarin && make test CMAKE_ARGS=-DSOLMARIN_WERROR=ON' "$tmp/test.log" "make test in $construction"
grep -E '^[0-9]+% tests passed' "$tmp/test.log" || true
echo "ok   $nom: make test in $((SECONDS - t0)) s ($(installe_depuis "$base" "$construction") installed since the minbase)"

if [[ "$complet" == oui ]]; then
  t0=$SECONDS
  dans 'cd /root/solmarin && make bench' "$tmp/bench.log" "make bench in $construction"
  echo "ok   $nom: make bench in $((SECONDS - t0)) s ($(grep -c '_mean ' "$tmp/bench.log") benchmarks)"
  t0=$SECONDS
  dans 'cd /root/solmarin && scripts/dev/capture-ecran.sh build/solmarin /tmp/capture.png' "$tmp/capture.log" \
    "scripts/dev/capture-ecran.sh in $construction"
  cp "$construction/tmp/capture.png" "$RACINES/$SUITE-capture.png"
  echo "ok   $nom: scripts/dev/capture-ecran.sh in $((SECONDS - t0)) s ($RACINES/$SUITE-capture.png)"
fi

if [[ "$racine" == oui ]]; then
  # The system tests' tools, after make test as the README orders it: their
  # installation is part of the stage's time (--prepare only downloads them).
  t0=$SECONDS
  dans 'cd /root/solmarin && bash scripts/dev/deps.sh systeme' "$tmp/systeme.log" \
    "the system tests' tools in $construction"
  echo "ok   $nom: scripts/dev/deps.sh systeme in $((SECONDS - t0)) s" \
    "($(installe_depuis "$base" "$construction") installed since the minbase)"
  t0=$SECONDS
  dans 'cd /root/solmarin && make build CMAKE_ARGS=-DSOLMARIN_WERROR=ON' "$tmp/systeme-build.log" \
    "the build again with the system tests' helpers in $construction"
  # Those labelled racine; with --complet, the README's `ctest -L system`,
  # all of them but those labelled gnome or kde, whose desktops only --gnome
  # and --kde install.
  quels=(-L '^racine$')
  [[ "$complet" == oui ]] && quels=(-L '^system$' -LE '^(gnome|kde)$')
  n=$(dans_racine "$construction" "cd /root/solmarin/build && ctest -N ${quels[*]@Q} ${selection[*]@Q}" |
    sed -n 's/^Total Tests: //p')
  outils="the system tests' helpers built"
  if [[ "${n:-0}" == 0 ]]; then
    echo "ok   $nom: $outils; no system test selected (${quels[*]}), ran none, in $((SECONDS - t0)) s"
  else
    dans "cd /root/solmarin/build && ctest --no-tests=error ${quels[*]@Q} ${selection[*]@Q} --output-on-failure" "$tmp/racine.log" \
      "a system test (ctest ${quels[*]})"
    cat "$tmp/racine.log"
    # Every tool of the system tests was installed just above: a test that
    # skips itself here lacks something this release should have. One skip
    # is the release's own: Wayland's fractional scales where Qt is older
    # than 6.5 (Debian 12), as the test itself decides and says; ctest keeps
    # a skipped test's line in its log.
    mapfile -t sautes_ici < <(sed -n 's/^[[:space:]]*[0-9]\+ - \(system\.[^ ]*\) (Skipped)$/\1/p' "$tmp/racine.log")
    sautes=()
    for test in "${sautes_ici[@]}"; do
      raison=
      if [[ "$test" == system.wayland-echelle ]]; then
        # pytest's summary: "SKIPPED [4] .../test_wayland_echelle.py:103: Qt 6.4 has no ..."
        raison=$(grep -m1 -o 'test_wayland_echelle\.py:[0-9]*: Qt .* has no fractional scaling on Wayland.*' \
          "$construction/root/solmarin/build/Testing/Temporary/LastTest.log" || true)
      fi
      if [[ -z "$raison" ]]; then
        echo "FAIL $nom: $test skipped itself in the release's root" >&2
        exit 1
      fi
      echo "skip $nom: $test: ${raison#*: }"
      sautes+=("$test")
    done
    saute=
    ((${#sautes[@]} == 0)) || saute=", ${sautes[*]} skipped for this release's Qt"
    echo "ok   $nom: $outils; $((n - ${#sautes[@]})) system tests (ctest ${quels[*]}) passed$saute," \
      "in $((SECONDS - t0)) s"
  fi
fi

# The GNOME system test: gnome-shell headless in the build root, on a
# /run/systemd of its own (what the packages' installation left there makes
# gnome-shell look for logind).
if [[ "$gnome" == oui ]]; then
  t0=$SECONDS
  dans 'cd /root/solmarin && bash scripts/dev/deps.sh gnome && make build CMAKE_ARGS=-DSOLMARIN_WERROR=ON' \
    "$tmp/gnome.log" "gnome-shell in $construction"
  mkdir -p "$construction/run/systemd"
  mount -t tmpfs -o mode=755 systemd "$construction/run/systemd"
  montages+=("$construction/run/systemd")
  echelles=
  [[ "$complet" == oui ]] && echelles=toutes
  dans "cd /root/solmarin/build && SOLMARIN_GNOME_ECHELLES=$echelles ctest --no-tests=error -L '^gnome\$' --verbose" \
    "$tmp/gnome-test.log" "the system test labelled gnome"
  cat "$tmp/gnome-test.log"
  if grep -q '(Skipped)' "$tmp/gnome-test.log"; then
    echo "FAIL $nom: the system test labelled gnome skipped itself in the release's root" >&2
    exit 1
  fi
  echo "ok   $nom: gnome-shell's picks on the chart passed, in $((SECONDS - t0)) s"
fi

# The packages of other releases, installed here as a user installs them.
# paquet_de ENTRY: sets deb to the .deb of ENTRY, a file or a suite built in
# a root of its own (its compilations through that suite's ccache). Not in a
# subshell: the mounts it makes are undone on exit with the others.
paquet_de() {
  local entree=$1
  deb=
  if [[ -f "$entree" ]]; then
    deb=$(realpath "$entree")
    return
  fi
  local racine_p="$RACINES/$entree-paquet" base_p="$RACINES/$entree-minbase"
  racine_minimale "$entree" "$base_p" || return 1
  copie_racine "$entree" "$base_p" "$racine_p" || return 1
  # A download cache of its own: the stage of that suite may run beside this
  # one, and apt's lock on a shared cache would stop one of them.
  CACHE_APT="${CACHE_APT%/*}/$entree-paquet" monte_racine "$racine_p" || return 1
  mkdir -p "$RACINES/ccache/$entree" "$racine_p/var/cache/solmarin-ccache"
  mount --bind "$RACINES/ccache/$entree" "$racine_p/var/cache/solmarin-ccache"
  montages+=("$racine_p/var/cache/solmarin-ccache")
  mkdir -p "$racine_p/root/solmarin"
  git archive HEAD | tar -x -C "$racine_p/root/solmarin"
  if ! dans_racine "$racine_p" "$avec_ccache cd /root/solmarin &&
    bash scripts/dev/deps.sh package &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ccache &&
    make package CMAKE_ARGS=-DSOLMARIN_WERROR=ON" >"$tmp/paquet-$entree.log" 2>&1; then
    tail -n 40 "$tmp/paquet-$entree.log" >&2
    return 1
  fi
  local debs_p=("$racine_p"/root/solmarin/build/solmarin_*.deb)
  [[ -f "${debs_p[0]}" ]] && deb=${debs_p[0]}
}
if ((${#paquets[@]})); then
  for entree in "${paquets[@]}"; do
    t0=$SECONDS
    if ! paquet_de "$entree"; then
      echo "FAIL $nom: no package of $entree" >&2
      exit 1
    fi
    qui=${entree##*/}
    cp "$deb" "$construction/tmp/autre.deb"
    dans "DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq solmarin >/dev/null 2>&1 || true
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/autre.deb" \
      "$tmp/autre.log" "apt could not install the package of $qui"
    construit=$(dpkg-deb -f "$deb" Depends | grep -o 'libqt6gui6 ([^)]*)' || true)
    echo "ok   $nom: the package of $qui (${construit:-no Qt in its Depends}) installed with apt, in $((SECONDS - t0)) s"
    # Orca first, and Orca turned on while the program runs without its
    # bridge forced on; then the picks at 1.5. The window's places are the
    # build's (the same window on every release).
    for ordre in avant pendant; do
      sur_demande=
      [[ $ordre == pendant ]] && sur_demande=ACCESSIBILITE_SUR_DEMANDE=1
      t0=$SECONDS
      if ! dans "cd /root/solmarin && env $sur_demande DISPOSITION=/root/solmarin/build/disposition.env \
        ORCA_LOG=/tmp/autre-orca-$ordre.debug /usr/bin/python3 -m pytest -p no:cacheprovider \
        --build=/root/solmarin/build --programme=/usr/bin/solmarin \
        'tests/system/test_orca.py::test_orca_speaks_each_result_and_value[$ordre]'" \
        "$tmp/autre-orca-$ordre.log" "Orca ($ordre) on the package of $qui"; then
        cat "$tmp/autre-orca-$ordre.log"
        exit 1
      fi
      # What Orca said of the slider's value, the half included.
      grep -F 'SPEECH OUTPUT' "$construction/tmp/autre-orca-$ordre.debug" | grep -E "'4[56](\.5)?'" || true
      echo "ok   $nom: Orca ($ordre) heard the package of $qui, the slider's half before the results, in $((SECONDS - t0)) s"
    done
    t0=$SECONDS
    dans "cd /root/solmarin && DISPOSITION=/root/solmarin/build/disposition.env SOLMARIN_GNOME_ECHELLES=1.5 \
      /usr/bin/python3 -m pytest -p no:cacheprovider -rP --build=/root/solmarin/build \
      --programme=/usr/bin/solmarin tests/system/test_gnome_echelle.py" "$tmp/autre-gnome.log" \
      "gnome-shell's picks at 1.5 on the package of $qui"
    grep -E '^(ok|FAIL) ' "$tmp/autre-gnome.log" | tail -n 3
    # A skip exits 0 too: every tool was installed, so only a pass counts.
    if ! grep -qE '^=+ 1 passed' "$tmp/autre-gnome.log"; then
      tail -n 20 "$tmp/autre-gnome.log" >&2
      echo "FAIL $nom: gnome-shell's picks on the package of $qui did not run" >&2
      exit 1
    fi
    echo "ok   $nom: gnome-shell's picks at 1.5 on the package of $qui passed, in $((SECONDS - t0)) s"
  done
  dans "DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq solmarin" "$tmp/autre.log" "apt could not remove solmarin"
fi

# The KDE system test: kwin_wayland drawing into Xvfb in the build root.
if [[ "$kde" == oui ]]; then
  t0=$SECONDS
  dans 'cd /root/solmarin && bash scripts/dev/deps.sh kde && make build CMAKE_ARGS=-DSOLMARIN_WERROR=ON' \
    "$tmp/kde.log" "kwin_wayland in $construction"
  echelles=
  [[ "$complet" == oui ]] && echelles=toutes
  dans "cd /root/solmarin/build && SOLMARIN_KDE_ECHELLES=$echelles ctest --no-tests=error -L '^kde\$' --output-on-failure" "$tmp/kde-test.log" \
    "the system test labelled kde"
  cat "$tmp/kde-test.log"
  if grep -q '(Skipped)' "$tmp/kde-test.log"; then
    echo "FAIL $nom: the system test labelled kde skipped itself in the release's root" >&2
    exit 1
  fi
  echo "ok   $nom: kwin_wayland's picks on the chart passed, in $((SECONDS - t0)) s"
fi

t0=$SECONDS
if [[ ! -f "$pret" || ! -d "$installation" ]]; then
  copie_racine "$SUITE" "$base" "$installation"
fi
rm -f "$pret"
monte_racine "$installation"
cp "${debs[0]}" "$installation/tmp/solmarin.deb"
if ! dans_racine "$installation" 'apt-get update -qq &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/solmarin.deb' \
  >"$tmp/installation.log" 2>&1; then
  tail -n 30 "$tmp/installation.log" >&2
  echo "FAIL $nom: apt could not install the package on a fresh root" >&2
  exit 1
fi
echo "ok   $nom: installed with apt on a fresh root in $((SECONDS - t0)) s"

# The program in the installed root, on an X server of this machine: the
# server's socket folder is shared with the root.
demarre_xvfb 1024x768x24 || exit 1
mkdir -p "$installation/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$installation/tmp/.X11-unix"
montages+=("$installation/tmp/.X11-unix")
chroot "$installation" /usr/bin/env -i HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
  QT_LOGGING_RULES=solmarin.textes.info=true /usr/bin/solmarin >"$tmp/programme.log" 2>&1 &
prog_pid=$!
fenetre=$(attend_fenetre "$prog_pid" "$tmp/programme.log") || exit 1
import -window "$fenetre" "$RACINES/$SUITE-ecran.png"
rapport=$(grep -m1 'textes en ' "$tmp/programme.log" || true)
graphique=$(grep -m1 'graphique en ' "$tmp/programme.log" || true)
echo "$nom: ${rapport:-no fit report}; ${graphique:-no report on the chart}"
kill "$prog_pid" 2>/dev/null || true
wait "$prog_pid" 2>/dev/null || true
prog_pid=
# The places, the face asked for and the contrast to reach, as the root's
# build wrote them.
DISPOSITION="$construction/root/solmarin/build/disposition.env" charge_disposition "" || exit 1
if [[ "$rapport" =~ \ textes\ en\ "$POLICE"\ [0-9]+\ px,\ 0\ coupés$ &&
  "$graphique" =~ (^|\ )graphique\ en\ "$POLICE"\ [0-9]+\ px\ gras$ ]]; then
  echo "ok   $nom: window mapped, every text whole in $POLICE, the chart's in $POLICE bold ($RACINES/$SUITE-ecran.png)"
else
  cat "$tmp/programme.log" >&2
  echo "FAIL $nom: a text is cut, or the window's or the chart's face is not $POLICE" >&2
  exit 1
fi

# The desktop switching between light and dark while the program runs: Qt's GTK
# theme follows XSETTINGS' Net/ThemeName, served here by xsettingsd, from Qt
# 6.8 on (6.4's reads the theme once, at start). After the switch, each way,
# the hints and the arrow must read at 4.5:1 at least on the window's new
# face, as they do when the program starts under that theme.
qt=$(dpkg-query --admindir="$installation/var/lib/dpkg" -W -f='${Version}' libqt6gui6)
if ! dpkg --compare-versions "$qt" ge 6.8; then
  echo "skip $nom: Qt $qt's GTK theme does not follow a theme switch while running (6.8 does)"
  exit 0
fi
t0=$SECONDS
if ! dans_racine "$installation" 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
  --no-install-recommends qt6-gtk-platformtheme gnome-themes-extra' >"$tmp/theme.log" 2>&1; then
  tail -n 30 "$tmp/theme.log" >&2
  echo "FAIL $nom: could not install Qt's GTK theme in $installation" >&2
  exit 1
fi
xs_pid=
trap 'if [[ -n "$xs_pid" ]]; then kill "$xs_pid" 2>/dev/null || true; fi; demonte_racines; nettoie_x11' EXIT
# face WINDOW: the window's face colour, read where nothing is drawn on it.
face() {
  import -window "$1" -crop 1x1+5+5 +repage -depth 8 txt:- 2>/dev/null | awk 'NR == 2 { print $3 }'
}
# face_changee WINDOW: the window's face is no longer $avant; sets apres.
# shellcheck disable=SC2317 # called through attend_que
face_changee() {
  apres=$(face "$1")
  [[ "$apres" != "$avant" ]]
}
# capture WINDOW FILE: a screenshot as 8-bit PPM.
capture() {
  import -window "$1" -depth 8 "ppm:$2"
}
# meme_capture WINDOW FILE: a new screenshot is FILE's; else it becomes FILE.
# shellcheck disable=SC2317 # called through attend_que
meme_capture() {
  capture "$1" "$tmp/suivante.ppm"
  cmp -s "$2" "$tmp/suivante.ppm" && return 0
  mv "$tmp/suivante.ppm" "$2"
  return 1
}
# stable WINDOW FILE: a screenshot in FILE once two readings in a row agree
# (the window has painted what it adapted); five seconds at most.
stable() {
  capture "$1" "$2"
  attend_que 5 meme_capture "$1" "$2" || true # the last reading is judged
}
# lisible PPM WHEN: the hints and the arrow against the face, in a screenshot.
lisible() {
  local zone nom mesure statut=0
  for zone in "(xx.xx°):INDICE_LATITUDE" "(jj/mm/aaaa):INDICE_DATE" "arrow:FLECHE"; do
    nom=${zone%%:*}
    zone=${zone#*:}
    local x=${zone}_X y=${zone}_Y l=${zone}_LARGEUR h=${zone}_HAUTEUR
    if mesure=$(python3 scripts/system/pixels-ecran.py contraste "$1" "${!x}" "${!y}" "${!l}" "${!h}" \
      "$CONTRASTE_LISIBLE"); then
      echo "ok   $nom: $2, $nom reads at $mesure"
    else
      echo "FAIL $nom: $2, $nom reads at $mesure, under $CONTRASTE_LISIBLE" >&2
      statut=1
    fi
  done
  return $statut
}
theme_echec=0
for depart in Adwaita Adwaita-dark; do
  arrivee=Adwaita-dark
  [[ $depart == Adwaita ]] || arrivee=Adwaita
  printf 'Net/ThemeName "%s"\n' "$depart" >"$tmp/xsettingsd.conf"
  xsettingsd -c "$tmp/xsettingsd.conf" >"$tmp/xsettingsd.log" 2>&1 &
  xs_pid=$!
  chroot "$installation" /usr/bin/env -i HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    QT_QPA_PLATFORMTHEME=gtk3 /usr/bin/solmarin >"$tmp/programme.log" 2>&1 &
  prog_pid=$!
  fenetre=$(attend_fenetre "$prog_pid" "$tmp/programme.log") || exit 1
  avant=$(face "$fenetre")
  stable "$fenetre" "$tmp/un.ppm"
  lisible "$tmp/un.ppm" "started under $depart (face $avant)" || theme_echec=1
  printf 'Net/ThemeName "%s"\n' "$arrivee" >"$tmp/xsettingsd.conf"
  kill -HUP "$xs_pid"
  # The switch is done when the face has changed; ten seconds at most.
  apres=$avant
  attend_que 10 face_changee "$fenetre" || true # reported below
  if [[ "$apres" == "$avant" ]]; then
    echo "FAIL $nom: the window kept its face $avant after the switch to $arrivee" >&2
    theme_echec=1
  else
    # The hints and the arrow are adapted after the face.
    stable "$fenetre" "$tmp/un.ppm"
    lisible "$tmp/un.ppm" "switched from $depart to $arrivee while running (face $apres)" || theme_echec=1
  fi
  kill "$prog_pid" 2>/dev/null || true
  wait "$prog_pid" 2>/dev/null || true
  prog_pid=
  kill "$xs_pid" 2>/dev/null || true
  wait "$xs_pid" 2>/dev/null || true
  xs_pid=
done
((theme_echec == 0)) || exit 1
echo "ok   $nom: light and dark switched while running, in $((SECONDS - t0)) s"
