#!/usr/bin/env bash
# Starts the program where no graphical display can be opened and requires,
# each time: exit status 1 (no abort, so no core dump), and on stderr exactly
# one line, in French, that names DISPLAY and WAYLAND_DISPLAY. Cases:
#   - neither DISPLAY nor WAYLAND_DISPLAY set;
#   - DISPLAY naming a display where no server runs;
#   - DISPLAY naming a server that accepts the connection and never answers
#     (the program gives up after 10 s);
#   - Wayland asked for, with a WAYLAND_DISPLAY where no compositor runs.
#
#   scripts/system/test-sans-affichage.sh [PROGRAM]      (default: build/solmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."

PROGRAMME=$(realpath "${1:-build/solmarin}")
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # exige
exige test-sans-affichage "$PROGRAMME"

tmp=$(mktemp -d)
muet_pid=
# shellcheck disable=SC2317,SC2329 # called by the trap
nettoie() {
  if [[ -n "$muet_pid" ]]; then kill "$muet_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap nettoie EXIT
mkdir -m 700 "$tmp/run"

# A display number with no server and no socket.
libre=200
while [[ -e /tmp/.X11-unix/X$libre || -e /tmp/.X$libre-lock ]]; do libre=$((libre + 1)); done

# essai NAME [VAR=VALUE...]: one start without display variables but those given.
essai() {
  local nom=$1
  shift
  local statut=0
  (
    cd "$tmp"
    ulimit -c unlimited 2>/dev/null || true
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$tmp/run" "$@" \
      timeout -s KILL 30 "$PROGRAMME" >"$tmp/$nom.out" 2>"$tmp/$nom.err"
  ) || statut=$?
  local lignes
  lignes=$(wc -l <"$tmp/$nom.err")
  local echec=0
  ((statut == 1)) || { echo "FAIL sans-affichage $nom: exit status $statut, not 1" >&2; echec=1; }
  ((lignes == 1)) || { echo "FAIL sans-affichage $nom: $lignes lines on stderr, not 1" >&2; echec=1; }
  if ! grep -q 'ouvrir un affichage graphique' "$tmp/$nom.err" ||
    ! grep -q 'DISPLAY' "$tmp/$nom.err" || ! grep -q 'WAYLAND_DISPLAY' "$tmp/$nom.err"; then
    echo "FAIL sans-affichage $nom: the line does not say what was looked at" >&2
    echec=1
  fi
  compgen -G "$tmp/core*" >/dev/null && { echo "FAIL sans-affichage $nom: core dumped" >&2; echec=1; }
  if ((echec)); then
    cat "$tmp/$nom.err" >&2
    return 1
  fi
  echo "ok   sans-affichage $nom: status 1, stderr: $(cat "$tmp/$nom.err")"
}

# A listening socket for display :muet that never answers.
muet=$((libre + 1))
while [[ -e /tmp/.X11-unix/X$muet || -e /tmp/.X$muet-lock ]]; do muet=$((muet + 1)); done
mkdir -p /tmp/.X11-unix
python3 - "/tmp/.X11-unix/X$muet" "$tmp/muet.pret" <<'EOF' &
import os, socket, sys, time
chemin, pret = sys.argv[1], sys.argv[2]
s = socket.socket(socket.AF_UNIX)
s.bind(chemin)
s.listen(8)
open(pret, "w").close()
try:
    time.sleep(60)
finally:
    os.unlink(chemin)
EOF
muet_pid=$!
attend_que 10 test -e "$tmp/muet.pret" || { echo "FAIL the silent display :$muet never listened" >&2; exit 1; }

echec=0
essai aucune-variable || echec=1
essai display-sans-serveur DISPLAY=":$libre" || echec=1
essai serveur-muet DISPLAY=":$muet" || echec=1
essai wayland-sans-compositeur QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=solmarin-absent || echec=1
exit $echec
