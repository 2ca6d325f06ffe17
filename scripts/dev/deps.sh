#!/usr/bin/env bash
# Installs the packages one purpose needs, and nothing more:
#
#   scripts/dev/deps.sh run       building and running the program
#   scripts/dev/deps.sh test      the above, and what the test suite needs
#   scripts/dev/deps.sh package   the above, and what building the .deb needs
#   scripts/dev/deps.sh bench     building and running the program, and Google Benchmark
#   scripts/dev/deps.sh systeme   the system tests' tools (X and Wayland servers,
#                                 AT-SPI, Orca, screenshots)
#   scripts/dev/deps.sh gnome     gnome-shell headless, for the GNOME system test
#                                 (about 1.4 GB; scripts/gate/test-racine.sh
#                                 --gnome installs it in a Debian 13 or
#                                 testing root)
#   scripts/dev/deps.sh kde       kwin_wayland drawing into Xvfb, for the
#                                 KDE Plasma system test (scripts/gate/test-racine.sh
#                                 --kde installs it in a Debian 13 root)
#   scripts/dev/deps.sh check     everything the gate (scripts/gate/check.sh) runs
#   scripts/dev/deps.sh --list PURPOSE   prints the package names, installs nothing
#   scripts/dev/deps.sh --llvm      prints the clang version the fuzzers use
#   scripts/dev/deps.sh --analyse   prints the clang version format and analysis are pinned to
#
# Packages are chosen by what apt offers, not by the name of the release, so
# any apt-based system with Qt 6.4 or newer (Debian 12 and later, Ubuntu 24.04
# and later, and their derivatives) is set up the same way:
#   - run, test, package, bench and systeme name the same packages everywhere;
#     a name ending in "?" is installed only where apt offers it;
#   - the fuzzers' clang is the newest clang-N that apt can install together
#     with its libclang-rt-N-dev, or N from SOLMARIN_LLVM=N;
#   - format and static analysis stay pinned to clang ANALYSE_LLVM, so that two
#     clang-format versions never disagree; where apt does not offer it, they
#     are not installed and the gate reports them as skipped.
# A system without apt gets the list of what each purpose needs, by what it
# is, and nothing is installed. Only what is missing is installed, so a second
# run costs a few apt queries and nothing more. The test purpose also makes
# fr_FR.UTF-8 the locale the tests run under.
set -euo pipefail

# The one place the gate's format and analysis version is written.
ANALYSE_LLVM=14
# The oldest Qt the program is built and tested with (CMakeLists.txt asks for it too).
QT_MIN=6.4

mode=installe
case "${1:-}" in
  --llvm | --analyse) mode=${1#--} ;;
  --list)
    mode=liste
    shift
    ;;
esac
but=${1:-}
buts="run|test|package|bench|systeme|gnome|kde|check"
if [[ "$mode" == installe || "$mode" == liste ]] && [[ ! "$but" =~ ^($buts)$ ]]; then
  echo "usage: scripts/dev/deps.sh [--list] $buts | --llvm | --analyse" >&2
  exit 2
fi
if [[ "$mode" == analyse ]]; then
  echo "$ANALYSE_LLVM"
  exit 0
fi

# What each purpose needs, by what it is, for a system where these names mean nothing.
besoins_sans_apt() {
  cat >&2 <<EOF
deps.sh: apt-get is not here, so nothing was installed. Install with your
system's own package manager what "$but" needs:
  run      a C++20 compiler (GCC 12 or newer), CMake 3.25 or newer, Ninja, make,
           pkg-config, Qt 6 (6.4 or newer) base development files (Core, Gui,
           Widgets, with the xcb platform plugin), OpenGL development files,
           the Liberation fonts (version 2)
  test     run's, and GoogleTest and GoogleMock, the DejaVu fonts, the
           fr_FR.UTF-8 locale, qt6ct
  package  run's, and dpkg-dev (dpkg-shlibdeps, dpkg-deb) and file
  bench    run's, and Google Benchmark
  systeme  Xvfb, the X11 utilities (xwininfo, xprop, xrdb, xset), the Xlib
           development files, xdotool, ImageMagick, xsettingsd, Qt 6's GTK
           platform theme and Wayland plugin, the Adwaita GTK themes, Weston,
           D-Bus, the AT-SPI bus, Python 3 with pyatspi, Orca
  gnome    gnome-shell and mutter's tools, PipeWire, ImageMagick, Python 3
           with pyatspi, Qt 6's Wayland plugin, wl-clipboard
  kde      kwin_wayland with the Breeze decoration, kscreen-doctor, KDE's
           Wayland protocols, Xvfb, ImageMagick, Python 3 with pyatspi and
           pywayland, pytest, Qt 6's Wayland plugin
  check    all of the above, and clang with its libFuzzer runtime (compiler-rt),
           clang-format, clang-tidy and clazy of clang $ANALYSE_LLVM,
           desktop-file-utils, appstream, debootstrap, ccache, iproute2 (ip)
EOF
}
if ! command -v apt-get >/dev/null || ! command -v apt-cache >/dev/null || ! command -v dpkg-query >/dev/null; then
  besoins_sans_apt
  exit 2
fi

SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)
apt_get() {
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

# candidat PACKAGE: the version apt would install, empty when it offers none.
candidat() {
  apt-cache policy "$1" 2>/dev/null | awk '$1 == "Candidate:" && $2 != "(none)" { print $2 }'
}

# installable PACKAGE...: apt can install all of them together (it fails on
# a name it does not offer).
installable() {
  apt-get install -s -qq --no-install-recommends "$@" >/dev/null 2>&1
}

# The fuzzers' clang: SOLMARIN_LLVM, or the newest clang-N apt can install with
# its libclang-rt-N-dev (libFuzzer and the sanitizers' runtimes).
choisit_llvm() {
  if [[ -n "${SOLMARIN_LLVM:-}" ]]; then
    [[ "$SOLMARIN_LLVM" =~ ^[0-9]+$ ]] || {
      echo "deps.sh: SOLMARIN_LLVM=$SOLMARIN_LLVM is not a clang version number" >&2
      return 2
    }
    echo "$SOLMARIN_LLVM"
    return 0
  fi
  local n
  for n in $(apt-cache pkgnames clang- 2>/dev/null | sed -n 's/^clang-\([0-9]\+\)$/\1/p' | sort -rn); do
    if installable "clang-$n" "libclang-rt-$n-dev"; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

# apt has never been updated here (a fresh root, a container): it knows no package yet.
listes_vides() {
  ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null
}

if [[ "$mode" == llvm ]]; then
  if ! choisit_llvm; then
    echo "deps.sh: apt offers no clang-N with its libclang-rt-N-dev (set SOLMARIN_LLVM=N)" >&2
    exit 1
  fi
  exit 0
fi

# The X11 platform plugin is in libqt6gui6 (qt6-qpa-plugins holds only VNC and
# TUIO), which qt6-base-dev and the program bring.
POUR_RUN=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev libgl-dev
  fonts-liberation2 qt6-translations-l10n
)
POUR_TEST=(
  libgtest-dev libgmock-dev
  fonts-dejavu-core locales qt6ct
)
POUR_PACKAGE=(dpkg-dev file)
# The start-up benchmark runs the program on its own Xvfb, watched through DAMAGE.
POUR_BENCH=(libbenchmark-dev xvfb libxcb-damage0-dev)
# libx11-dev builds tools/fermefenetre, which closes the window in these tests.
POUR_SYSTEME=(
  xvfb x11-utils x11-xserver-utils libx11-dev xdotool imagemagick xsettingsd
  qt6-gtk-platformtheme gnome-themes-extra
  qt6-wayland weston xclip wl-clipboard wtype locales
  dbus dbus-x11 at-spi2-core python3 python3-pyatspi orca speech-dispatcher
  # pytest runs the system tests (tests/system/); PIL and numpy read their screenshots.
  python3-pytest python3-pytest-timeout python3-pil python3-numpy
  # Wayland under sway headless (the clipboard, fractional scales): wayvnc
  # for its seat's pointer and keyboard, vncdotool to drive them (not in
  # Debian 12), grim to read the screen.
  sway wayvnc vncdotool? grim
)
# gnome-shell headless on Wayland: its remote-desktop pointer needs a
# screen-cast stream, which goes through PipeWire; wl-paste reads its clipboard.
POUR_GNOME=(gnome-shell mutter-common-bin pipewire imagemagick python3-pyatspi at-spi2-core dbus qt6-wayland
  wl-clipboard)
# kwin_wayland drawing its output into a window of Xvfb, read with
# ImageMagick; Breeze, KDE's window decoration; kscreen-doctor sets the
# output's scale; the pointer comes from kwin's fake-input protocol (its
# description in plasma-wayland-protocols, spoken with pywayland); pytest
# runs it.
POUR_KDE=(kwin-wayland kwin-style-breeze libkscreen-bin plasma-wayland-protocols python3-pywayland
  python3-cffi-backend xvfb imagemagick python3-pyatspi at-spi2-core dbus qt6-wayland
  python3-pytest python3-pytest-timeout)
# ccache keeps the gate's compilations across its runs (scripts/gate/check.sh);
# ip brings up the loopback of the network namespace in which the longer run's
# make check as a user runs (scripts/gate/test-utilisateur.sh); shellcheck
# and pyflakes3 read every shell script and Python file
# (scripts/gate/check-scripts.sh).
POUR_CHECK=(desktop-file-utils appstream debootstrap ccache iproute2 shellcheck pyflakes3)

# choisit: fills PACKAGES for the purpose, from what apt offers now, and
# CHOIX with what was chosen where releases differ.
choisit() {
  local liste=() p llvm
  CHOIX=()
  case "$but" in
    run) liste=("${POUR_RUN[@]}") ;;
    test) liste=("${POUR_RUN[@]}" "${POUR_TEST[@]}") ;;
    package) liste=("${POUR_RUN[@]}" "${POUR_PACKAGE[@]}") ;;
    bench) liste=("${POUR_RUN[@]}" "${POUR_BENCH[@]}") ;;
    systeme) liste=("${POUR_SYSTEME[@]}") ;;
    gnome) liste=("${POUR_GNOME[@]}") ;;
    kde) liste=("${POUR_KDE[@]}") ;;
    check)
      liste=("${POUR_RUN[@]}" "${POUR_TEST[@]}" "${POUR_PACKAGE[@]}" "${POUR_BENCH[@]}"
        "${POUR_SYSTEME[@]}" "${POUR_CHECK[@]}")
      if llvm=$(choisit_llvm); then
        liste+=("clang-$llvm" "libclang-rt-$llvm-dev")
        CHOIX+=("clang $llvm for the fuzzers")
      else
        CHOIX+=("no clang with libFuzzer offered: the fuzzers will fail")
      fi
      # clang itself configures the fuzz targets' tree that clang-tidy reads.
      if installable "clang-$ANALYSE_LLVM" "clang-format-$ANALYSE_LLVM" "clang-tidy-$ANALYSE_LLVM"; then
        liste+=("clang-$ANALYSE_LLVM" "clang-format-$ANALYSE_LLVM" "clang-tidy-$ANALYSE_LLVM")
        # clazy is built against one clang; only clang $ANALYSE_LLVM's reads as the gate expects.
        if [[ -n "$(candidat clazy)" ]] &&
          apt-cache depends clazy 2>/dev/null | grep -q "libclang-cpp$ANALYSE_LLVM\b"; then
          liste+=(clazy)
        fi
        CHOIX+=("clang $ANALYSE_LLVM for format and analysis")
      else
        CHOIX+=("format and analysis skipped (apt offers no clang-format-$ANALYSE_LLVM)")
      fi
      ;;
  esac
  PACKAGES=()
  for p in "${liste[@]}"; do
    if [[ "$p" == *\? ]]; then
      p=${p%\?}
      [[ -n "$(candidat "$p")" ]] || continue
    fi
    PACKAGES+=("$p")
  done
  if [[ " ${PACKAGES[*]} " == *" qt6-base-dev "* ]]; then
    QT=$(candidat qt6-base-dev)
    QT=${QT#*:}
    QT=${QT%%[+~-]*}
  fi
}

if [[ "$mode" == liste ]]; then
  choisit
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

# A fresh system's apt knows nothing until it is updated.
mis_a_jour=non
if listes_vides; then
  apt_get update -qq
  mis_a_jour=oui
fi
choisit
manquants() {
  missing=()
  local p status
  for p in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
}
manquants
if ((${#missing[@]})) && [[ "$mis_a_jour" == non ]]; then
  # What apt offers may have changed since its lists were last read.
  apt_get update -qq
  choisit
  manquants
fi

systeme=unknown
if [[ -r /etc/os-release ]]; then
  # shellcheck source=/dev/null
  systeme=$(. /etc/os-release && echo "${PRETTY_NAME:-${NAME:-unknown}}")
fi
if [[ -n "${QT:-}" ]] && ! dpkg --compare-versions "$QT" ge "$QT_MIN"; then
  echo "deps.sh: on $systeme apt offers Qt $QT (qt6-base-dev); Solmarin needs Qt $QT_MIN or newer." \
    "Nothing was installed." >&2
  exit 2
elif [[ " ${PACKAGES[*]} " == *" qt6-base-dev "* && -z "${QT:-}" ]]; then
  echo "deps.sh: on $systeme apt offers no qt6-base-dev; Solmarin needs Qt $QT_MIN or newer." \
    "Nothing was installed." >&2
  exit 2
fi

if ((${#missing[@]})); then
  # One line for what was chosen where releases differ, so that on a system
  # never tried here the choice is plain.
  choix=${QT:+Qt $QT}
  for c in "${CHOIX[@]}"; do
    choix+="${choix:+, }$c"
  done
  [[ -z "$choix" ]] || echo "deps.sh: on $systeme, apt offers $choix"
  echo "Installing for \"$but\" on $systeme: ${missing[*]}"
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ "$but" == test || "$but" == check || "$but" == systeme ]] || exit 0

# The tests check that numbers stay locale-independent under a French locale;
# the clipboard's system tests run the program under an English one.
locales=(fr_FR)
[[ "$but" == test ]] || locales+=(en_US)
for nom in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qi "^$nom\.utf-\?8\$" && continue
  echo "Generating the $nom.UTF-8 locale"
  if [[ -f /etc/locale.gen ]] && grep -q "^# *$nom.UTF-8 UTF-8" /etc/locale.gen; then
    "${SUDO[@]}" sed -i "s/^# *\($nom.UTF-8 UTF-8\)/\1/" /etc/locale.gen
  elif ! grep -q "^$nom.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
    echo "$nom.UTF-8 UTF-8" | "${SUDO[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${SUDO[@]}" locale-gen >/dev/null
done
