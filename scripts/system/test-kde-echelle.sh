#!/usr/bin/env bash
# The chart at the scales KDE Plasma offers: kwin_wayland, its 1920 x 1080
# output drawn into a window of a private Xvfb, one kwin a scale, the scale
# set with kscreen-doctor as KDE's display settings set it;
# scripts/system/kde-echelle.py picks each device column of twice twelve
# days with kwin's fake-input protocol, at its corner and a quarter, a half
# and three quarters into it, reads the date field over AT-SPI and the
# screen from Xvfb: after each pick both must show the day under the
# cursor's tip, or where kwin draws the window from a corner it rounded, the
# day beside it that the rounding explains. kwin draws without a GPU through
# QPainter and then offers no screenshot of its own (its ScreenShot2
# interface needs OpenGL), hence Xvfb rather than kwin's virtual backend.
#
# By default 1, 1.15, 1.25, 1.5, 1.75, 2, 2.35 and 3, or the scales given,
# or those in SOLMARIN_KDE_ECHELLES ("toutes": every one Plasma's display
# settings offer, 100% to 300% by 5%). The window is swept where kwin puts
# it (its left edge between device pixels at 1.15, 1.25, 1.75 and 2.35), then
# moved onto whole device pixels.
#
# It needs kwin_wayland, kscreen-doctor, KDE's Wayland protocols, Xvfb,
# ImageMagick, Python 3 with pyatspi and pywayland and a Qt of 6.5 or later with its Wayland plugin
# (Debian 13, scripts/dev/deps.sh kde); elsewhere it skips (status 77) with
# one line saying what is missing. It runs as root in a chroot too.
#
#   scripts/system/test-kde-echelle.sh [PROGRAM [SCALE...]]   (default: build/solmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."

SAUTE=77
if [[ "${1:-}" != --dans-la-session ]]; then
  PROGRAMME=${1:-build/solmarin}
  shift || true
  ECHELLES=("$@")
  ((${#ECHELLES[@]})) || read -ra ECHELLES <<<"${SOLMARIN_KDE_ECHELLES:-1 1.15 1.25 1.5 1.75 2 2.35 3}"
  [[ "${ECHELLES[*]}" != toutes ]] ||
    mapfile -t ECHELLES < <(awk 'BEGIN { for (c = 100; c <= 300; c += 5) printf "%g\n", c / 100 }')
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh # exige, saute_sans
  exige test-kde-echelle "$PROGRAMME"
  saute_sans test-kde-echelle kwin_wayland kscreen-doctor Xvfb import dbus-run-session dbus-send \
    /usr/libexec/at-spi-bus-launcher python3
  /usr/bin/python3 -c 'import pyatspi, pywayland.client' 2>/dev/null ||
    { echo "skip test-kde-echelle: python3-pyatspi or python3-pywayland is not installed"; exit $SAUTE; }
  [[ -r /usr/share/plasma-wayland-protocols/fake-input.xml ]] ||
    { echo "skip test-kde-echelle: plasma-wayland-protocols is not installed"; exit $SAUTE; }
  saute_sans_echelle_wayland test-kde-echelle "$PROGRAMME"
  tmp=$(mktemp -d)
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh
  dans_une_session_dbus "$(realpath "$PROGRAMME")" "${ECHELLES[@]}"
  exit
fi

# Inside the session bus: --dans-la-session PROGRAM SCALE...
PROGRAMME=$2
ECHELLES=("${@:3}")
tmp=$(mktemp -d)
kwin_pid=
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # its clean-up stops Xvfb
trap 'arrete kwin_pid; nettoie_x11' EXIT
bus_accessible || { echo "test-kde-echelle: the accessibility bus does not start" >&2; exit 1; }

kwin_pret() {
  [[ -S "$XDG_RUNTIME_DIR/wayland-kde" ]] && nom_present org.kde.KWin
}
# sorties_kscreen FIELD COLUMN: column COLUMN of kscreen-doctor's first
# output line whose first field is FIELD (its colours taken out).
sorties_kscreen() {
  kscreen-doctor -o | sed 's/\x1b\[[0-9;]*m//g' | awk -v f="$1" -v c="$2" '$1 == f { print $c; exit }'
}
# echelle_kscreen: the scale kscreen-doctor reports for the output.
echelle_kscreen() { sorties_kscreen Scale: 2; }
# a_l_echelle SCALE: kscreen-doctor reports SCALE for the output.
# shellcheck disable=SC2317,SC2329 # called through attend_que
a_l_echelle() {
  awk -v a="$(echelle_kscreen)" -v b="$1" 'BEGIN { exit !(a - b < 1e-6 && b - a < 1e-6) }'
}

# The fake-input protocol is kwin's to give to the clients its desktop
# entries allow; the test's own client has none.
export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
# kwin's window, alone on the screen, lies at its corner.
demarre_xvfb 1920x1080x24 || exit 1
echec=0
for s in "${ECHELLES[@]}"; do
  # Each kwin starts at scale 1: the last one's output settings are forgotten.
  rm -f "${XDG_CONFIG_HOME:-$HOME/.config}/kwinoutputconfig.json"
  env -u WAYLAND_DISPLAY kwin_wayland --x11-display "$DISPLAY" --width 1920 --height 1080 --no-lockscreen \
    --no-global-shortcuts --socket wayland-kde >"$tmp/kwin-$s.log" 2>&1 &
  kwin_pid=$!
  if ! attend_que 30 pret_ou_fini "$kwin_pid" kwin_pret || ! kwin_pret; then
    tail -n 30 "$tmp/kwin-$s.log" >&2
    echo "FAIL kde $s: kwin_wayland did not start" >&2
    echec=1
    arrete kwin_pid
    continue
  fi
  export WAYLAND_DISPLAY=wayland-kde
  sortie=$(sorties_kscreen Output: 3)
  # kwin may report the new scale a moment after kscreen-doctor returns.
  if ! kscreen-doctor "output.$sortie.scale.$s" >"$tmp/kscreen.log" 2>&1 || ! attend_que 10 a_l_echelle "$s"; then
    cat "$tmp/kscreen.log" >&2
    echo "FAIL kde $s: kscreen-doctor did not set the scale of $sortie (it reports $(echelle_kscreen))" >&2
    echec=1
    arrete kwin_pid
    continue
  fi
  PYTHONPATH=scripts/system /usr/bin/python3 scripts/system/kde-echelle.py "$PROGRAMME" "$tmp/programme.log" \
    "$s" || echec=1
  unset WAYLAND_DISPLAY
  arrete kwin_pid
done
exit $echec
