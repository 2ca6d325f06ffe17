#!/usr/bin/env bash
# By hand: what the Orca screen reader says while the keyboard alone does the
# job. Orca runs beside the program (scripts/session-accessible.sh) with its
# debug log; speech needs no synthesizer, since Orca logs every utterance as a
# "SPEECH OUTPUT" line before handing it on. The script presses the keys of a
# calculation (Enter in the date field and on Calculer), a slider step and
# chart keys, and prints what Orca said after each.
#
#   scripts/orca-parole.sh [PROGRAM]     PROGRAM defaults to build/solmarin
#   ORCA_LOG=FILE keeps Orca's whole debug log in FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == --dans-la-session ]]; then
  journal="$TMPDIR/orca.debug"
  orca --debug-file "$journal" >"$TMPDIR/orca.out" 2>&1 &
  orca_pid=$!
  trap 'kill "$orca_pid" 2>/dev/null; wait "$orca_pid" 2>/dev/null || true' EXIT
  # Orca is ready once it has loaded its scripts and listens for events.
  for ((i = 0; i < 300; i++)); do
    grep -q 'EVENT MANAGER: Registering' "$journal" 2>/dev/null && break
    sleep 0.1
  done
  sleep 3
  xdotool search --sync --onlyvisible --name '^Solmarin$' windowfocus --sync
  sleep 2
  vu=$(wc -l <"$journal")
  # etape TITLE KEYS...: presses the keys, waits, prints what Orca said since.
  etape() {
    local titre=$1
    shift
    xdotool "$@"
    sleep 4
    echo "--- $titre"
    tail -n +"$((vu + 1))" "$journal" | grep -o "SPEECH OUTPUT: '.*'" || echo "(nothing said)"
    vu=$(wc -l <"$journal")
  }
  etape "start: focus in the latitude field" key --delay 100 Tab shift+Tab
  etape "typing 45 in edLat (a whole number: the slider follows)" type --delay 80 45
  etape "Tab, Tab to edDat, 21/06/2024" key --delay 100 Tab Tab ctrl+a type --delay 80 21/06/2024
  etape "Enter in edDat (Calculer)" key Return
  etape "Tab x4 to Calculer" key --delay 150 Tab Tab Tab Tab
  etape "Space on Calculer" key space
  etape "Tab to the slider" key Tab
  etape "Up on the slider (one step: 45.5)" key Up
  etape "Tab to the chart" key Tab
  etape "Right on the chart" key Right
  etape "End on the chart" key End
  etape "PageUp on the chart" key Prior
  etape "ten Left in a row on the chart" key --delay 30 Left Left Left Left Left Left Left Left Left Left
  [[ -n "${ORCA_LOG:-}" ]] && cp "$journal" "$ORCA_LOG"
  exit 0
fi

command -v orca >/dev/null || { echo "orca-parole: orca is missing (scripts/deps.sh)" >&2; exit 2; }
exec scripts/session-accessible.sh "${1:-build/solmarin}" "$0" --dans-la-session
