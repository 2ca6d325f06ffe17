#!/usr/bin/env bash
# Runs the program natively on Wayland: weston's headless backend as the
# compositor, Qt's wayland platform. Requires that the window is created and
# configured by the compositor, with the title "Solmarin" and equal minimum
# and maximum sizes of 441 x 419 (a fixed-size window: xdg-shell's way of
# saying it cannot be resized or maximized), that the program is still up once
# its window has committed its first picture, and that SIGTERM ends it with
# exit status 0 (waited for up to ATTENTE_FIN seconds, only against a hang).
#
#   scripts/system/test-wayland.sh [PROGRAM]      (default: build/solmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."

PROGRAMME=${1:-build/solmarin}
ATTENTE=30
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # exige
exige test-wayland "$PROGRAMME" weston

tmp=$(mktemp -d)
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # attend_fin, and the clean-up of weston and the program
charge_disposition "$PROGRAMME" || exit 2 # the window's size

mkdir -m 700 "$tmp/run"
export XDG_RUNTIME_DIR="$tmp/run"
socket=solmarin-test
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$tmp/weston.log" 2>&1 &
serveur_pid=$!
if ! attend_que 10 pret_ou_fini "$serveur_pid" test -S "$XDG_RUNTIME_DIR/$socket" ||
  [[ ! -S "$XDG_RUNTIME_DIR/$socket" ]]; then
  cat "$tmp/weston.log" >&2
  echo "FAIL wayland: weston did not start" >&2
  exit 1
fi

echec() {
  echo "FAIL wayland: $*" >&2
  grep -v '^\[' "$tmp/client.log" >&2 || true
  exit 1
}

# The client's protocol log tells what it asked for and what it got. Its lines
# read "[1234.567] xdg_surface@12.configure(...)" up to libwayland 1.22, from
# 1.23 on "[1234.567] {queue} xdg_surface#12.configure(...)", and later with
# the time of day, "[09:39:38.029237] ...": OBJET matches an object either
# way, DEBUT a line's start up to the message.
OBJET='[@#][0-9]+'
DEBUT='^\[ *[0-9.:]+\] +(\{[^}]*\} +)?'
# Without Qt's own title bar, which weston 14 leaves to the client: its
# sizes are then the window's own.
env --default-signal=TERM -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client \
  QT_WAYLAND_DISABLE_WINDOWDECORATION=1 \
  "$PROGRAMME" >"$tmp/client.log" 2>&1 &
prog_pid=$!
# shellcheck disable=SC2317 # called through attend_que
configuree() {
  grep -q 'set_title("Solmarin")' "$tmp/client.log" &&
    grep -Eq "${DEBUT}xdg_surface$OBJET\\.configure" "$tmp/client.log"
}
attend_que "$ATTENTE" pret_ou_fini "$prog_pid" configuree || echec "no window configured within ${ATTENTE} s"
configuree || echec "the program ended before its window was configured"
taille_min=$(grep -Eo "xdg_toplevel$OBJET\\.set_min_size\\([0-9]+, [0-9]+\\)" "$tmp/client.log" | tail -n1)
taille_max=$(grep -Eo "xdg_toplevel$OBJET\\.set_max_size\\([0-9]+, [0-9]+\\)" "$tmp/client.log" | tail -n1)
taille="$FENETRE_LARGEUR, $FENETRE_HAUTEUR"
[[ "${taille_min#*.}" == "set_min_size($taille)" && "${taille_max#*.}" == "set_max_size($taille)" ]] ||
  echec "not a fixed $FENETRE_LARGEUR x $FENETRE_HAUTEUR window: ${taille_min:-no minimum}, ${taille_max:-no maximum}"
echo "ok   wayland: window \"Solmarin\" configured by weston, ${taille_min#*.}, ${taille_max#*.}"

# The window's first picture: a buffer attached to a surface, then committed.
premiere_image() {
  grep -Eq "${DEBUT}-> wl_surface$OBJET\\.attach\\(wl_buffer" "$tmp/client.log" &&
    grep -Eq "${DEBUT}-> wl_surface$OBJET\\.commit\\(\\)" "$tmp/client.log"
}
attend_que "$ATTENTE" pret_ou_fini "$prog_pid" premiere_image || echec "no picture within ${ATTENTE} s"
kill -0 "$prog_pid" 2>/dev/null || echec "the program did not stay up"
premiere_image || echec "the program ended before its first picture"
kill -TERM "$prog_pid"
statut=0
attend_fin "$prog_pid" || statut=$?
prog_pid=
((statut == 0)) || echec "exit status $statut after SIGTERM"
echo "ok   wayland: still up after its first picture, exit status 0 on SIGTERM"
