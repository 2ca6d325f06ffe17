#!/usr/bin/env bash
# The chart at the scales GNOME offers: gnome-shell headless on Wayland, its
# virtual monitor 1920 x 1080 (and 3000 x 2000, whose scales are others),
# each scale set through org.gnome.Mutter.DisplayConfig;
# scripts/system/gnome-echelle.py picks each device column of twelve days
# with org.gnome.Mutter.RemoteDesktop and reads the screen back with
# gnome-shell's screenshot and the date field over AT-SPI. After each pick
# the screen must show exactly one red marker, of the day in the date field,
# under the pointer.
#
# By default 1920 x 1080 at three scales mutter offers there: the
# fractional one nearest 1.5, the largest fractional one and 2 (1.5, 2.308
# and 2 on mutter 48; 1.5, 1.667 and 2 on mutter 50);
# SOLMARIN_GNOME_ECHELLES=toutes runs every scale mutter offers at both
# sizes, a longer run; SOLMARIN_GNOME_ECHELLES="1.5 2" those scales only
# (one mutter does not offer fails), and SOLMARIN_GNOME_TAILLES
# ("3000x2000") other monitor sizes. With SOLMARIN_GNOME_GARDE=DIR, the
# program's output and the screenshot of each scale's first wrong pick are
# kept in DIR.
#
# It needs gnome-shell, PipeWire, ImageMagick, Python 3 with pyatspi and a Qt
# of 6.5 or later with its Wayland plugin (Debian 13 and testing,
# scripts/dev/deps.sh gnome); elsewhere it skips (status 77) with one line
# saying what is missing. It runs as root in a chroot too, on a /run/systemd of its own
# (scripts/gate/test-racine.sh --gnome mounts one): a folder left there by
# the packages' installation makes gnome-shell look for logind.
#
#   scripts/system/test-gnome-echelle.sh [PROGRAM]   (default: build/solmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."

if [[ "${1:-}" != --dans-la-session ]]; then
  PROGRAMME=${1:-build/solmarin}
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh
  # shellcheck source=scripts/system/lib-gnome.sh
  . scripts/system/lib-gnome.sh
  saute_sans_gnome test-gnome-echelle "$PROGRAMME"
  tmp=$(mktemp -d)
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh
  dans_une_session_dbus "$(realpath "$PROGRAMME")"
  exit
fi

# Inside the session bus: --dans-la-session PROGRAM
PROGRAMME=$2
tmp=$(mktemp -d)
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
# shellcheck source=scripts/system/lib-gnome.sh
. scripts/system/lib-gnome.sh
trap 'arrete serveur_pid pw_pid bus_pid; rm -rf "$tmp"' EXIT
bus_accessible || { echo "test-gnome-echelle: the accessibility bus does not start" >&2; exit 1; }

prepare_gnome test-gnome-echelle || exit 1

echec=0
case "${SOLMARIN_GNOME_ECHELLES:-}" in
  toutes)
    tailles=(1920x1080 3000x2000)
    echelles=(toutes)
    ;;
  "")
    tailles=(1920x1080)
    echelles=(quelques)
    ;;
  *) # a list of scales, to look at some of them
    tailles=(1920x1080)
    read -ra echelles <<<"$SOLMARIN_GNOME_ECHELLES"
    ;;
esac
# shellcheck disable=SC2206 # a list of sizes, split on spaces
[[ -z "${SOLMARIN_GNOME_TAILLES:-}" ]] || tailles=($SOLMARIN_GNOME_TAILLES)
# mutter sometimes never gives the window the pointer, whatever the load,
# for the whole life of one gnome-shell: the scales it did not reach run
# again under a new one, three gnome-shells at most.
ESSAIS=3
for taille in "${tailles[@]}"; do
  reste=("${echelles[@]}")
  for ((essai = 1; essai <= ESSAIS; essai++)); do
    if ! demarre_gnome "$taille" "$tmp/gnome-shell-$taille.log"; then
      echo "FAIL gnome $taille: gnome-shell did not start" >&2
      echec=1
      arrete serveur_pid
      break
    fi
    : >"$tmp/a-refaire"
    encore=()
    ((essai == ESSAIS)) || encore=(SOLMARIN_GNOME_A_REFAIRE="$tmp/a-refaire")
    env "${encore[@]}" WAYLAND_DISPLAY=wayland-0 PYTHONPATH=scripts/system /usr/bin/python3 \
      scripts/system/gnome-echelle.py "$PROGRAMME" "$tmp/programme-$taille.log" "${reste[@]}" || echec=1
    if [[ -n "${SOLMARIN_GNOME_GARDE:-}" ]]; then
      mkdir -p "$SOLMARIN_GNOME_GARDE/$taille"
      cp "$tmp"/*.log "$TMPDIR"/ecran*.png "$SOLMARIN_GNOME_GARDE/$taille/" 2>/dev/null || true
      rm -f "$TMPDIR"/ecran-faux-*.png
    fi
    arrete serveur_pid
    mapfile -t reste <"$tmp/a-refaire"
    ((${#reste[@]})) || break
    echo "gnome $taille: ${reste[*]} again under a new gnome-shell, which never gave the window the pointer"
  done
done
exit $echec
