#!/usr/bin/env bash
# Installs the Debian packages that building, testing and checking Solmarin need,
# and the fr_FR.UTF-8 locale the locale tests run under. Only what is missing is
# installed, so a second run costs a dpkg query and nothing more.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2 locales
  xvfb x11-utils x11-xserver-utils libx11-dev
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file
  clang-format-14 clang-tidy-14 clazy
  qt6ct qt6-gtk-platformtheme gnome-themes-extra
  qt6-wayland weston
  dbus dbus-x11 at-spi2-core python3-pyatspi orca
  xdotool imagemagick debootstrap python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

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
