#!/usr/bin/env bash
# The chart's copies under gnome-shell, headless on Wayland, its virtual
# monitor 1920 x 1080 at the scale 1.5: scripts/system/presse-papiers-gnome.py
# types the inputs and the chart's menu keys through
# org.gnome.Mutter.RemoteDesktop and reads the clipboard back with wl-paste,
# the picture of "Copier le graphique" as image/png and the line of "Copier
# les résultats" as text/plain.
#
# It needs what test-gnome-echelle.sh needs and wl-paste (scripts/dev/deps.sh
# gnome); elsewhere it skips (status 77) with one line saying what is
# missing. As root in a chroot it needs a /run/systemd of its own, as
# test-gnome-echelle.sh does (scripts/gate/test-racine.sh --gnome mounts one).
#
#   scripts/system/test-presse-papiers-gnome.sh [PROGRAM]   (default: build/solmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."

NOM=test-presse-papiers-gnome
if [[ "${1:-}" != --dans-la-session ]]; then
  PROGRAMME=${1:-build/solmarin}
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh
  # shellcheck source=scripts/system/lib-gnome.sh
  . scripts/system/lib-gnome.sh
  saute_sans_gnome "$NOM" "$PROGRAMME" wl-paste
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
bus_accessible || { echo "$NOM: the accessibility bus does not start" >&2; exit 1; }
prepare_gnome "$NOM" || exit 1
# Some gnome-shells never give the new window the keyboard, whatever the
# load (as some never give it the pointer, test-gnome-echelle.sh): the run
# starts again under a new one, three gnome-shells at most.
ESSAIS=3
SANS_CLAVIER=3
for ((essai = 1; essai <= ESSAIS; essai++)); do
  if ! demarre_gnome 1920x1080 "$tmp/gnome-shell.log"; then
    echo "FAIL gnome clipboard: gnome-shell did not start" >&2
    exit 1
  fi
  statut=0
  WAYLAND_DISPLAY=wayland-0 PYTHONPATH=scripts/system /usr/bin/python3 \
    scripts/system/presse-papiers-gnome.py "$PROGRAMME" "$tmp/programme.log" 1.5 || statut=$?
  arrete serveur_pid
  ((statut == SANS_CLAVIER && essai < ESSAIS)) || break
  echo "gnome clipboard: again under a new gnome-shell, which never gave the window the keyboard"
done
if ((statut == SANS_CLAVIER)); then
  echo "FAIL gnome clipboard: no gnome-shell of $ESSAIS gave the window the keyboard" >&2
fi
((statut == 0)) || tail -n 20 "$tmp/programme.log" >&2
exit "$statut"
