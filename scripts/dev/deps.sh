#!/usr/bin/env bash
# Installs the Debian packages one purpose needs, and nothing more:
#
#   scripts/dev/deps.sh run       building and running the program
#   scripts/dev/deps.sh test      the above, and what the test suite needs
#   scripts/dev/deps.sh package   the above, and what building the .deb needs
#   scripts/dev/deps.sh bench     building and running the program, and Google Benchmark
#   scripts/dev/deps.sh check     everything the gate (scripts/gate/check.sh) runs
#   scripts/dev/deps.sh --list PURPOSE   prints the package names, installs nothing
#   scripts/dev/deps.sh --llvm      prints this release's clang version (the fuzzers')
#
# Package names that differ between releases are chosen for the release found
# in /etc/os-release (Debian 12 "bookworm" and Debian 13 "trixie"). Only what
# is missing is installed, so a second run costs a dpkg query and nothing more.
# The test purpose also makes the fr_FR.UTF-8 locale the locale tests run under.
set -euo pipefail

liste=non
if [[ "${1:-}" == --llvm ]]; then
  liste=llvm
elif [[ "${1:-}" == --list ]]; then
  liste=oui
  shift
fi
but=${1:-}

# shellcheck source=/dev/null
. /etc/os-release
case "${VERSION_CODENAME:-}" in
  bookworm)
    LLVM=14
    ;;
  trixie)
    LLVM=19
    ;;
  *)
    echo "deps.sh: Debian ${VERSION_CODENAME:-of unknown name} is not known here;" \
      "the packages are listed for bookworm (12) and trixie (13)" >&2
    exit 2
    ;;
esac

# Format and static analysis are pinned to Debian 12's clang 14, so that two
# clang-format versions never disagree in the gate; other releases skip them.
ANALYSE_LLVM=14
if [[ "$liste" == llvm ]]; then
  echo "$LLVM"
  exit 0
fi

# The X11 platform plugin is in libqt6gui6 on both releases (qt6-qpa-plugins
# holds only VNC and TUIO), which qt6-base-dev and the program bring.
POUR_RUN=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev libgl-dev
  fonts-liberation2
)
POUR_TEST=(
  libgtest-dev libgmock-dev
  fonts-dejavu-core locales qt6ct
)
POUR_PACKAGE=(dpkg-dev file)
POUR_BENCH=(libbenchmark-dev)
POUR_CHECK=(
  "clang-$LLVM" "libclang-rt-$LLVM-dev"
  desktop-file-utils appstream
  xvfb x11-utils x11-xserver-utils libx11-dev xdotool imagemagick xsettingsd
  qt6-gtk-platformtheme gnome-themes-extra
  qt6-wayland weston
  dbus dbus-x11 at-spi2-core python3 python3-pyatspi orca speech-dispatcher
  debootstrap
)
if [[ "$LLVM" == "$ANALYSE_LLVM" ]]; then
  POUR_CHECK+=("clang-format-$ANALYSE_LLVM" "clang-tidy-$ANALYSE_LLVM" clazy)
fi

case "$but" in
  run) PACKAGES=("${POUR_RUN[@]}") ;;
  test) PACKAGES=("${POUR_RUN[@]}" "${POUR_TEST[@]}") ;;
  package) PACKAGES=("${POUR_RUN[@]}" "${POUR_PACKAGE[@]}") ;;
  bench) PACKAGES=("${POUR_RUN[@]}" "${POUR_BENCH[@]}") ;;
  check)
    PACKAGES=("${POUR_RUN[@]}" "${POUR_TEST[@]}" "${POUR_PACKAGE[@]}" "${POUR_BENCH[@]}"
      "${POUR_CHECK[@]}")
    ;;
  *)
    echo "usage: scripts/dev/deps.sh [--list] run|test|package|bench|check" >&2
    exit 2
    ;;
esac

if [[ "$liste" == oui ]]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)

if ((${#missing[@]})); then
  echo "Installing for \"$but\" on Debian $VERSION_CODENAME: ${missing[*]}"
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ "$but" == test || "$but" == check ]] || exit 0

# The tests check that numbers stay locale-independent under a French locale.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  echo "Generating the fr_FR.UTF-8 locale"
  if [[ -f /etc/locale.gen ]] && grep -q '^# *fr_FR.UTF-8 UTF-8' /etc/locale.gen; then
    "${SUDO[@]}" sed -i 's/^# *\(fr_FR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'fr_FR.UTF-8 UTF-8' | "${SUDO[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${SUDO[@]}" locale-gen >/dev/null
fi
