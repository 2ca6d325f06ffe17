#!/usr/bin/env bash
# The session's signals on a real X server: the program is started on a
# private Xvfb display, and once its window is mapped it gets SIGTERM, SIGINT
# or SIGHUP. Each must close the window as its close button does and end the
# program with exit status 0 (waited for up to ATTENTE_FIN seconds, only
# against a hang).
#
#   scripts/system/test-signaux.sh [PROGRAM]      (default: build/solmarin)
set -euo pipefail
cd "$(dirname "$0")/../.."

PROGRAMME=${1:-build/solmarin}
TITRE=Solmarin
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # exige
exige test-signaux "$PROGRAMME"

tmp=$(mktemp -d)
# The program keeps a signal that it was started with ignored (nohup, or a
# background job of a shell without job control), so it is started with the
# three signals back to their default handling, whatever this script got.

# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
demarre_xvfb 1024x768x24 || exit 1
mkdir -m 700 "$tmp/run"

echec=0
for signal in TERM INT HUP; do
  journal="$tmp/$signal.log"
  env --default-signal=TERM,INT,HUP QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$tmp/run" \
    "$PROGRAMME" >"$journal" 2>&1 &
  prog_pid=$!
  if ! id=$(attend_fenetre "$prog_pid" "$journal"); then
    echo "FAIL signaux SIG$signal" >&2
    echec=1
    continue
  fi
  kill -s "$signal" "$prog_pid"
  statut=0
  attend_fin "$prog_pid" || statut=$?
  prog_pid=
  if ((statut != 0)); then
    echo "FAIL signaux SIG$signal: exit status $statut, not 0" >&2
    cat "$journal" >&2
    echec=1
  elif [[ -n "$(fenetre_visible)" ]]; then
    echo "FAIL signaux SIG$signal: the window is still shown" >&2
    echec=1
  else
    echo "ok   signaux SIG$signal: window $id closed, exit status 0"
  fi
done
exit $echec
