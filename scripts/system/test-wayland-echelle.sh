#!/usr/bin/env bash
# The chart at the fractional scales of Wayland desktops: sway, headless, its
# output 1920 x 1080 at 1.25, 1.5, 1.75 and 2 (or those given), followed by
# Qt's fractional scaling; wayvnc gives the seat a pointer and a keyboard in
# device pixels, which scripts/system/wayland-echelle.py drives (vncdotool),
# reading the screen with grim and the date field over AT-SPI. After each
# pick on each device column of twelve days, the screen must show exactly one
# red marker, of the day in the date field, under the pointer.
#
# It needs sway, wayvnc, grim, vncdotool and a Qt of 6.5 or later with its
# Wayland plugin (Debian 13); elsewhere, Debian 12 say, it skips (status 77)
# with one line saying what is missing. It runs as root in a chroot too.
#
#   scripts/system/test-wayland-echelle.sh [PROGRAM [SCALE...]]   (default: build/solmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."

SAUTE=77
if [[ "${1:-}" != --dans-la-session ]]; then
  PROGRAMME=${1:-build/solmarin}
  shift || true
  ECHELLES=("$@")
  ((${#ECHELLES[@]})) || ECHELLES=(1.25 1.5 1.75 2)
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh # exige, saute_sans
  exige test-wayland-echelle "$PROGRAMME"
  # The Qt first: where it is too old (Debian 12), that is the reason to give,
  # whatever tools that release also lacks.
  saute_sans_echelle_wayland test-wayland-echelle "$PROGRAMME"
  saute_sans test-wayland-echelle sway swaymsg wayvnc grim dbus-run-session dbus-send \
    /usr/libexec/at-spi-bus-launcher python3
  /usr/bin/python3 -c 'import pyatspi, vncdotool' 2>/dev/null ||
    { echo "skip test-wayland-echelle: python3-pyatspi or vncdotool is not installed"; exit $SAUTE; }

  tmp=$(mktemp -d)
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh
  dans_une_session_dbus "$PROGRAMME" "${ECHELLES[@]}"
  exit
fi

# Inside the session bus: --dans-la-session PROGRAM SCALE...
PROGRAMME=$2
ECHELLES=("${@:3}")
tmp=$(mktemp -d)
vnc_pid=
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
# The driver reads the window's places from the file the build wrote.
charge_disposition "$PROGRAMME" || exit 2
export DISPOSITION=${DISPOSITION:-$(dirname "$PROGRAMME")/disposition.env}
trap 'arrete prog_pid vnc_pid serveur_pid; rm -rf "$tmp"' EXIT
bus_accessible || { echo "test-wayland-echelle: the accessibility bus does not start" >&2; exit 1; }

# port_ouvert PORT: something listens on PORT of 127.0.0.1.
port_ouvert() { (: <"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# port_libre: a TCP port of 127.0.0.1 that nothing listens on.
port_libre() {
  local port
  for ((port = 5990 + RANDOM % 200; ; port++)); do
    port_ouvert "$port" || { echo "$port"; return; }
  done
}

echec=0
for s in "${ECHELLES[@]}"; do
  unset WAYLAND_DISPLAY SWAYSOCK
  export XDG_RUNTIME_DIR="$tmp/run-$s"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  printf 'xwayland disable\noutput * resolution 1920x1080 scale %s\n' "$s" >"$tmp/sway-$s.conf"
  if ! demarre_sway "$tmp/sway-$s.conf"; then
    echo "FAIL wayland $s: sway did not start" >&2
    echec=1
    arrete prog_pid vnc_pid serveur_pid
    continue
  fi
  port=$(port_libre)
  wayvnc 127.0.0.1 "$port" >"$tmp/wayvnc-$s.log" 2>&1 &
  vnc_pid=$!
  attend_que 10 pret_ou_fini "$vnc_pid" port_ouvert "$port" || true  # the driver reports a refusal
  env -u DISPLAY QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$PROGRAMME" >"$tmp/programme-$s.log" 2>&1 &
  prog_pid=$!
  if ! PYTHONPATH=scripts/system /usr/bin/python3 scripts/system/wayland-echelle.py "$s" "$port"; then
    echec=1
    grep -v -e '^$' "$tmp/programme-$s.log" | head -n 5 >&2 || true
  fi
  arrete prog_pid vnc_pid serveur_pid
done
exit $echec
