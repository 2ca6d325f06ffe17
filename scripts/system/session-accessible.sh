#!/usr/bin/env bash
# Runs COMMAND beside the program as assistive technology sees it: a private X
# server (Xvfb, no window manager), a private session bus whose accessibility
# bus (at-spi-bus-launcher and the registry it starts) is started on demand,
# and the program with Qt's AT-SPI bridge forced on. COMMAND's exit status is
# the script's; everything is stopped afterwards.
#
#   scripts/system/session-accessible.sh PROGRAM COMMAND [ARGS...]
#
# COMMAND finds DISPLAY set, the session bus in DBUS_SESSION_BUS_ADDRESS and a
# private scratch directory in TMPDIR. With PROGRAMME_SUR_DEMANDE=1 in the
# environment, COMMAND starts first and the program only once COMMAND creates
# the file $TMPDIR/programme.demande (a screen reader started just before it).
# With ACCESSIBILITE_SUR_DEMANDE=1, Qt's bridge is not forced on: it turns on
# when a screen reader says it runs, as in a user's session.
set -euo pipefail
cd "$(dirname "$0")/../.."

# Inside the private session bus: the accessibility bus, the program, COMMAND.
if [[ "${1:-}" == --dans-la-session ]]; then
  shift
  PROGRAMME=$1
  shift
  prog_pid=
  trap 'if [[ -n "$prog_pid" ]]; then kill "$prog_pid" 2>/dev/null || true; fi; wait 2>/dev/null || true' EXIT
  # shellcheck source=scripts/system/lib-session.sh
  . scripts/system/lib-session.sh
  bus_accessible || true # without it, the readers find no program and say so
  demarre_programme() {
    local forcee=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    [[ -z "${ACCESSIBILITE_SUR_DEMANDE:-}" ]] || forcee=()
    env "${forcee[@]}" QT_QPA_PLATFORM=xcb "$PROGRAMME" >"$TMPDIR/programme.log" 2>&1 &
    prog_pid=$!
  }
  statut=0
  if [[ -n "${PROGRAMME_SUR_DEMANDE:-}" ]]; then
    # COMMAND first; the program once COMMAND asks for it.
    "$@" &
    commande_pid=$!
    # As long as COMMAND runs, within ctest's own bound for the test.
    attend_que 600 pret_ou_fini "$commande_pid" test -e "$TMPDIR/programme.demande" || true
    if [[ -e "$TMPDIR/programme.demande" ]]; then demarre_programme; fi
    wait "$commande_pid" || statut=$?
  else
    demarre_programme
    "$@" || statut=$?
  fi
  if [[ -n "$prog_pid" ]] && ! kill -0 "$prog_pid" 2>/dev/null; then
    echo "the program ended early:" >&2
    cat "$TMPDIR/programme.log" >&2
    statut=1
  fi
  exit "$statut"
fi

PROGRAMME=${1:?usage: session-accessible.sh PROGRAM COMMAND [ARGS...]}
shift
(($#)) || { echo "session-accessible: no command given" >&2; exit 2; }
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh # exige
exige session-accessible "$PROGRAMME" Xvfb xdotool dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher

tmp=$(mktemp -d)
TITRE=Solmarin
# shellcheck source=scripts/system/lib-session.sh
. scripts/system/lib-session.sh
# The window's places, for the command: $DISPOSITION names their file.
charge_disposition "$PROGRAMME" || exit 2
DISPOSITION=$(realpath "${DISPOSITION:-$(dirname "$PROGRAMME")/disposition.env}")
export DISPOSITION
demarre_xvfb 1024x768x24 || exit 1
dans_une_session_dbus "$PROGRAMME" "$@"
